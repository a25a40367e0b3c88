// The formula editor in a real formula grid, its keys and characters posted
// through the grid's editing loop: the rich-edit set-up, colouring read back
// with EM_GETCHARFORMAT, the repaired parse, completion from the function
// list, the signature tip, and the plain editor without the rich style. The
// node services it stands on (the call at a caret, nodes by span) and the
// signature texts are tables.
#include <gtest/gtest.h>

#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/grid/range_set.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A sheet that may colour the identifiers itself.
class CColoringFormulaGrid : public CExtFormulaGridWnd
{
public:
    bool OnColorizeFormulaNode(CExtFormulaItem* pNode, CWnd* pEditor) override
    {
        if (m_bOwnIdentifiers && pNode->m_nKind == CExtFormulaItem::KIND_IDENTIFIER)
            return true;
        return CExtFormulaGridWnd::OnColorizeFormulaNode(pNode, pEditor);
    }
    bool m_bOwnIdentifiers = false;
};

class FormulaEditTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(700, 420);
        m_pGrid = new CColoringFormulaGrid;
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

    CExtFormulaInplaceEdit* Editor()
    {
        return DYNAMIC_DOWNCAST(CExtFormulaInplaceEdit, CWnd::FromHandlePermanent(m_pGrid->GetActiveEditorHwnd()));
    }
    HWND EditorHwnd() { return m_pGrid->GetActiveEditorHwnd(); }
    void Type(const std::string& strText)
    {
        for (const char ch : strText)
            ::PostMessage(EditorHwnd(), WM_CHAR, WPARAM(BYTE(ch)), 1);
    }
    void Key(UINT nKey) { ::PostMessage(EditorHwnd(), WM_KEYDOWN, nKey, 1); }
    std::string EditorText()
    {
        char sz[256] = {};
        ::GetWindowTextA(EditorHwnd(), sz, int(sizeof(sz)));
        return sz;
    }
    // The editor's text of any length.
    std::string WholeEditorText()
    {
        const int n = ::GetWindowTextLengthA(EditorHwnd());
        std::string str(size_t(n) + 1, '\0');
        ::GetWindowTextA(EditorHwnd(), &str[0], n + 1);
        str.resize(size_t(n));
        return str;
    }
    void SetCaret(LONG nPosition) { ::SendMessage(EditorHwnd(), EM_SETSEL, nPosition, nPosition); }
    // The colour and bold flag of [begin, end) in the editor.
    CHARFORMATA FormatAt(HWND hWnd, LONG nBegin, LONG nEnd)
    {
        ::SendMessage(hWnd, EM_SETSEL, nBegin, nEnd);
        CHARFORMATA cf = {};
        cf.cbSize = sizeof(cf);
        ::SendMessage(hWnd, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
        return cf;
    }
    COLORREF ColorAt(LONG nBegin, LONG nEnd) { return FormatAt(EditorHwnd(), nBegin, nEnd).crTextColor; }
    CExtNSB<CExtFormulaInplaceListBox>* List() { return Editor()->GetFunctionList(false); }
    bool ListVisible() { return List() != nullptr && List()->IsWindowVisible(); }
    std::vector<std::string> ListRows()
    {
        std::vector<std::string> vecRows;
        for (int i = 0; i < List()->GetInnerRowCount(); ++i)
        {
            CString str;
            List()->GetCell(0, i, 0, 0, nullptr, false, false)->GetText(str);
            vecRows.push_back(LPCTSTR(str));
        }
        return vecRows;
    }
    std::string FocusedRow()
    {
        const CPoint pt = List()->GetFocusCell();
        if (pt.y < 0)
            return "(none)";
        CString str;
        List()->GetCell(0, pt.y, 0, 0, nullptr, false, false)->GetText(str);
        return LPCTSTR(str);
    }

    // Opens the editor on C3, then runs the steps one timer tick apart
    // inside the editing loop, then Escape.
    void RunEditing(const std::vector<std::function<void()>>& vecSteps, int nColumn = 2, int nRow = 2)
    {
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(nColumn, nRow));
        test_support::PumpPending();
        test_support::StepScript script;
        script.Add([this, nColumn, nRow] { m_pGrid->EditCell(nColumn, nRow, 0, 0, true, nullptr); });
        for (const auto& fn : vecSteps)
            script.Add([this, fn] {
                if (EditorHwnd() != nullptr)
                    fn();
            });
        script.Add([this] {
            if (EditorHwnd() != nullptr)
                Key(VK_ESCAPE);
        });
        script.Run(
            [this] {
                if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            },
            30);
    }

    test_support::TestWindow* m_pParent = nullptr;
    CColoringFormulaGrid* m_pGrid = nullptr;
};

TEST_F(FormulaEditTest, RichEditSetUpAndDefaultFormat)
{
    std::string strClass;
    CHARFORMATA cfDefault = {};
    PARAFORMAT pf = {};
    LRESULT nEventMask = 0, nOptions = 0;
    bool bRich = false;
    RunEditing({[&] {
        char sz[64] = {};
        ::GetClassNameA(EditorHwnd(), sz, int(sizeof(sz)));
        strClass = sz;
        bRich = Editor()->IsRichEdit();
        cfDefault.cbSize = sizeof(cfDefault);
        ::SendMessage(EditorHwnd(), EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(&cfDefault));
        pf.cbSize = sizeof(pf);
        ::SendMessage(EditorHwnd(), EM_GETPARAFORMAT, 0, LPARAM(&pf));
        nEventMask = ::SendMessage(EditorHwnd(), EM_GETEVENTMASK, 0, 0);
        nOptions = ::SendMessage(EditorHwnd(), EM_GETOPTIONS, 0, 0);
        const CHARFORMATA& cf = Editor()->GetDefaultCharFormat();
        EXPECT_EQ(60u, cf.cbSize);
        EXPECT_EQ(0xE800001Fu, cf.dwMask);
        EXPECT_NE(0u, cf.dwEffects & CFE_PROTECTED);
        EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), cf.crTextColor);
        EXPECT_EQ(DEFAULT_CHARSET, cf.bCharSet);
        // The grid's font, in twips.
        LOGFONTA lf = {};
        ::GetObjectA(m_pGrid->GetItemFont(), sizeof(lf), &lf);
        const HDC hDC = ::GetDC(nullptr);
        const LONG nTwips = std::abs(::MulDiv(lf.lfHeight, 1440, ::GetDeviceCaps(hDC, LOGPIXELSY)));
        ::ReleaseDC(nullptr, hDC);
        EXPECT_EQ(nTwips, cf.yHeight);
        EXPECT_STREQ(lf.lfFaceName, cf.szFaceName);
        // EN_PROTECTED (which Wine never sends) is recorded and allowed,
        // unless it comes from a format change.
        ENPROTECTED en = {};
        en.nmhdr.hwndFrom = EditorHwnd();
        en.nmhdr.idFrom = UINT_PTR(::GetDlgCtrlID(EditorHwnd()));
        en.nmhdr.code = EN_PROTECTED;
        en.msg = WM_CHAR;
        en.chrg.cpMin = 2;
        en.chrg.cpMax = 5;
        EXPECT_EQ(0, ::SendMessage(m_pGrid->m_hWnd, WM_NOTIFY, en.nmhdr.idFrom, LPARAM(&en)));
        en.msg = EM_SETCHARFORMAT;
        en.chrg.cpMin = 7;
        EXPECT_EQ(0, ::SendMessage(m_pGrid->m_hWnd, WM_NOTIFY, en.nmhdr.idFrom, LPARAM(&en)));
        EXPECT_EQ(2, Editor()->GetProtectedBegin());
        EXPECT_EQ(5, Editor()->GetProtectedEnd());
        EXPECT_EQ(777u, Editor()->GetLiveTimerId());
        EXPECT_EQ(0, Editor()->GetDashPhase());
        EXPECT_EQ(0, Editor()->GetFormulaEditState());
    }});
    EXPECT_EQ("RICHEDIT", strClass.substr(0, 8));
    EXPECT_TRUE(bRich);
    EXPECT_EQ(0x280001, nEventMask);
    // Every option but these three is off.
    EXPECT_EQ(0, nOptions & ~0x181);
    EXPECT_EQ(32, pf.cTabCount);
    EXPECT_EQ(288, pf.rgxTabs[0]);
    EXPECT_EQ(576, pf.rgxTabs[1]);
    EXPECT_EQ(9216, pf.rgxTabs[31]);
    // The control took the default format.
    LOGFONTA lf = {};
    ::GetObjectA(m_pGrid->GetItemFont(), sizeof(lf), &lf);
    EXPECT_STREQ(lf.lfFaceName, cfDefault.szFaceName);
}

TEST_F(FormulaEditTest, ReferencesTakeThePaletteInTurnAndFunctionNamesTheirCase)
{
    const COLORREF clrBlue = RGB(0, 0, 255), clrGreen = RGB(0, 128, 0), clrViolet = RGB(153, 0, 204);
    CExtFormulaDataManager* pDataManager = m_pGrid->GetDataManager();
    RunEditing({
        [&] { Type("=a1+B1+A1"); },
        [&] {
            EXPECT_EQ("=A1+B1+A1", EditorText());
            EXPECT_EQ(clrBlue, ColorAt(1, 3));
            EXPECT_EQ(clrGreen, ColorAt(4, 6));
            EXPECT_EQ(clrViolet, ColorAt(7, 9));
            // Operators keep the window text colour.
            EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ColorAt(3, 4));
            EXPECT_EQ(3, pDataManager->m_listDisplayedReferences.GetCount());
            ::SetWindowTextA(EditorHwnd(), "=A1+A2+A3+A4+A5+A6+A7+A8");
        },
        [&] {
            // The eighth reference reuses the first colour.
            EXPECT_EQ(clrBlue, ColorAt(22, 24));
            EXPECT_EQ(pDataManager->m_arrReferenceColors[6], ColorAt(19, 21));
            ::SetWindowTextA(EditorHwnd(), "");
            Type("=sum(a1)");
        },
        [&] {
            EXPECT_EQ("=SUM(A1)", EditorText());
            EXPECT_EQ(clrBlue, ColorAt(5, 7));
            // The function name has no colour of its own.
            EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ColorAt(1, 4));
            EXPECT_EQ(1, pDataManager->m_listDisplayedCalls.GetCount());
            // Numbers, strings and names in their colours once they have
            // some.
            pDataManager->m_clrNumber = RGB(1, 2, 3);
            pDataManager->m_clrString = RGB(4, 5, 6);
            pDataManager->m_clrFunctionName = RGB(7, 8, 9);
            ::SetWindowTextA(EditorHwnd(), "=len(\"ab\")+1.5");
        },
        [&] {
            EXPECT_EQ("=LEN(\"ab\")+1.5", EditorText());
            EXPECT_EQ(RGB(7, 8, 9), ColorAt(1, 4));
            EXPECT_EQ(RGB(4, 5, 6), ColorAt(5, 9));
            EXPECT_EQ(RGB(1, 2, 3), ColorAt(11, 14));
            EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ColorAt(4, 5));
        },
    });
}

TEST_F(FormulaEditTest, AnEditedFormulaIsColouredFromTheStart)
{
    ASSERT_TRUE(m_pGrid->SetCellFormulaText(2, 2, "=b1+a1", true, false, false));
    RunEditing({[&] {
        EXPECT_EQ("=B1+A1", EditorText());
        EXPECT_EQ(RGB(0, 0, 255), ColorAt(1, 3));
        EXPECT_EQ(RGB(0, 128, 0), ColorAt(4, 6));
    }});
}

// Ctrl+Z as the control reads it: the key with Control down in the thread's
// key state.
void PostCtrlKey(HWND hWnd, UINT nKey)
{
    BYTE arrState[256] = {};
    ::GetKeyboardState(arrState);
    arrState[VK_CONTROL] = 0x80;
    ::SetKeyboardState(arrState);
    ::PostMessage(hWnd, WM_KEYDOWN, nKey, 1);
}

void ReleaseCtrl()
{
    BYTE arrState[256] = {};
    ::GetKeyboardState(arrState);
    arrState[VK_CONTROL] = 0;
    ::SetKeyboardState(arrState);
}

TEST_F(FormulaEditTest, UndoTakesBackTheTypingNotTheColouring)
{
    const COLORREF clrBlue = RGB(0, 0, 255), clrGreen = RGB(0, 128, 0);
    bool bCouldUndo = false;
    std::string strAfterUndo;
    RunEditing({
        [&] { Type("=a1+b1"); },
        [&] {
            ASSERT_EQ("=A1+B1", EditorText());
            EXPECT_EQ(clrGreen, ColorAt(4, 6));
            SetCaret(6);
            // The colouring and its upper-casing left the typing to undo.
            bCouldUndo = ::SendMessage(EditorHwnd(), EM_CANUNDO, 0, 0) != 0;
            PostCtrlKey(EditorHwnd(), 'Z');
        },
        [&] {
            ReleaseCtrl();
            strAfterUndo = EditorText();
            // Redone, the text is coloured and upper-cased again.
            ::SendMessage(EditorHwnd(), EM_REDO, 0, 0);
        },
        [&] {
            EXPECT_EQ("=A1+B1", EditorText());
            EXPECT_EQ(clrBlue, ColorAt(1, 3));
            EXPECT_EQ(clrGreen, ColorAt(4, 6));
            // Typed on, then undone once more.
            SetCaret(6);
            Type("+c1");
        },
        [&] {
            EXPECT_EQ("=A1+B1+C1", EditorText());
            ::SendMessage(EditorHwnd(), EM_UNDO, 0, 0);
            EXPECT_NE("=A1+B1+C1", EditorText());
        },
    });
    ReleaseCtrl();
    EXPECT_TRUE(bCouldUndo);
    // The typing is undone (the control groups typed characters as it
    // likes: some or all of them are gone).
    EXPECT_LT(strAfterUndo.size(), std::string("=A1+B1").size());
    EXPECT_EQ(std::string("=A1+B1").substr(0, strAfterUndo.size()), strAfterUndo);
}

TEST_F(FormulaEditTest, ALongFormulaIsColouredWhereTheCaretIs)
{
    // 2,000 references (about 10,000 characters): set in one step, whole,
    // in the default font; the references about the caret in the palette's
    // colours, at the start and, once the caret went there, at the end.
    CExtFormulaDataManager* pDataManager = m_pGrid->GetDataManager();
    const int nReferences = 2000;
    std::string strFormula = "=SUM(";
    std::vector<std::pair<LONG, LONG>> vecSpans;
    for (int i = 0; i < nReferences; ++i)
    {
        if (i > 0)
            strFormula += ",";
        const std::string strReference = std::string(1, char('A' + i % 8)) + std::to_string(1 + i / 8 % 8);
        vecSpans.emplace_back(LONG(strFormula.size()), LONG(strFormula.size() + strReference.size()));
        strFormula += strReference;
    }
    strFormula += ")";
    const LONG nLength = LONG(strFormula.size());
    const INT_PTR nPalette = pDataManager->m_arrReferenceColors.GetSize();
    ASSERT_GT(nPalette, 0);
    const auto paletteColor = [&](int i) { return pDataManager->m_arrReferenceColors[i % nPalette]; };
    int nLengthSet = 0;
    CHARFORMATA cfFirst = {}, cfLast = {}, cfDefault = {};
    COLORREF clrFirst = 0, clrSecond = 0, clrLast = 0, clrBeforeLast = 0;
    RunEditing({
        [&] {
            cfDefault = Editor()->GetDefaultCharFormat();
            ::SendMessage(EditorHwnd(), EM_EXLIMITTEXT, 0, 1 << 20);
            ::SetWindowTextA(EditorHwnd(), strFormula.c_str());
            nLengthSet = ::GetWindowTextLengthA(EditorHwnd());
            cfFirst = FormatAt(EditorHwnd(), vecSpans[0].first, vecSpans[0].second);
            clrSecond = ColorAt(vecSpans[1].first, vecSpans[1].second);
            clrFirst = cfFirst.crTextColor;
            SetCaret(nLength);
        },
        [&] {
            cfLast = FormatAt(EditorHwnd(), vecSpans.back().first, vecSpans.back().second);
            clrLast = cfLast.crTextColor;
            clrBeforeLast = ColorAt(vecSpans[nReferences - 2].first, vecSpans[nReferences - 2].second);
        },
    });
    EXPECT_EQ(nLength, nLengthSet);
    EXPECT_EQ(paletteColor(0), clrFirst);
    EXPECT_EQ(paletteColor(1), clrSecond);
    EXPECT_EQ(paletteColor(nReferences - 1), clrLast);
    EXPECT_EQ(paletteColor(nReferences - 2), clrBeforeLast);
    for (const CHARFORMATA* pcf : {&cfFirst, &cfLast})
    {
        EXPECT_STREQ(cfDefault.szFaceName, pcf->szFaceName);
        EXPECT_EQ(cfDefault.yHeight, pcf->yHeight);
        EXPECT_NE(0u, pcf->dwEffects & CFE_PROTECTED);
    }
}

// Keys typed at the end of a long formula leave the text coloured as the
// same text set whole and coloured around the caret: each typed character
// in its token's colour (a reference, a number, a string holding a comma,
// an operator), the references before them in theirs.
TEST_F(FormulaEditTest, TypingIntoALongFormulaColoursAsTheWholeTextDoes)
{
    std::string strFormula = "=SUM(";
    for (int i = 0; i < 300; ++i)
        strFormula += (i > 0 ? "," : "") + std::string(1, char('A' + i % 8)) + std::to_string(1 + i / 8 % 8);
    struct Shown
    {
        COLORREF clr;
        bool bBold;
        bool operator==(const Shown& other) const { return clr == other.clr && bBold == other.bBold; }
    };
    const auto fnShown = [this](LONG nFrom, LONG nTo) {
        std::vector<Shown> vec;
        for (LONG i = nFrom; i < nTo; ++i)
        {
            const CHARFORMATA cf = FormatAt(EditorHwnd(), i, i + 1);
            vec.push_back({cf.crTextColor, (cf.dwEffects & CFE_BOLD) != 0});
        }
        return vec;
    };
    std::string strTyped;
    std::vector<Shown> vecTyped, vecWhole;
    const LONG nCompared = 128;
    RunEditing({
        [&] {
            ::SendMessage(EditorHwnd(), EM_EXLIMITTEXT, 0, 1 << 20);
            ::SetWindowTextA(EditorHwnd(), strFormula.c_str());
            SetCaret(LONG(strFormula.size()));
        },
        [&] { Type(",B7,c3,\"x,y\",12+A1*2,D4"); },
        [&] {
            strTyped = WholeEditorText();
            const LONG nLength = LONG(strTyped.size());
            vecTyped = fnShown(nLength - nCompared, nLength);
            ::SetWindowTextA(EditorHwnd(), strTyped.c_str());
            SetCaret(nLength);
        },
        [&] {
            const LONG nLength = LONG(strTyped.size());
            vecWhole = fnShown(nLength - nCompared, nLength);
        },
    });
    EXPECT_EQ(strFormula + ",B7,C3,\"x,y\",12+A1*2,D4", strTyped);
    ASSERT_EQ(size_t(nCompared), vecTyped.size());
    ASSERT_EQ(vecWhole.size(), vecTyped.size());
    for (size_t i = 0; i < vecTyped.size(); ++i)
        EXPECT_TRUE(vecTyped[i] == vecWhole[i])
            << "character " << strTyped.size() - nCompared + i << " '" << strTyped[strTyped.size() - nCompared + i]
            << "': " << std::hex << vecTyped[i].clr << " typed, " << vecWhole[i].clr << " whole";
}

// Generated keys, caret moves, clicks and editor sizes over a long formula:
// whatever the line shows is coloured as the same text set whole, with the
// caret at the same place, shows it (the editor colours only a stretch
// around the caret, which must hold all the line can show).
TEST_F(FormulaEditTest, WhatTheLineShowsIsColouredAsTheWholeTextShowsIt)
{
    std::string strFormula = "=SUM(";
    for (int i = 0; i < 300; ++i)
        strFormula += (i > 0 ? "," : "") + std::string(1, char('A' + i % 8)) + std::to_string(1 + i / 8 % 8);
    const unsigned nSeed = 20261218;
    std::mt19937 rng(nSeed);
    const auto fnDraw = [&rng](int nCount) { return int(rng() % unsigned(nCount)); };
    struct Shown
    {
        COLORREF clr;
        DWORD dwEffects;
    };
    const auto fnShown = [this](LONG nFrom, LONG nTo) {
        // Read with the selection hidden: each selection would repaint the
        // line.
        ::SendMessage(EditorHwnd(), EM_HIDESELECTION, TRUE, 0);
        std::vector<Shown> vec;
        for (LONG i = nFrom; i < nTo; ++i)
        {
            const CHARFORMATA cf = FormatAt(EditorHwnd(), i, i + 1);
            vec.push_back({cf.crTextColor, cf.dwEffects & (CFE_BOLD | CFE_ITALIC)});
        }
        ::SendMessage(EditorHwnd(), EM_HIDESELECTION, FALSE, 0);
        return vec;
    };
    const auto fnText = [this] { return WholeEditorText(); };
    std::string strSteps, strChecked;
    CHARRANGE crChecked = {0, 0};
    LONG nFirst = 0, nLast = 0;
    std::vector<Shown> vecShown;
    int nCompared = 0, nMismatches = 0;
    std::vector<std::function<void()>> vecSteps;
    vecSteps.push_back([&] {
        ::SendMessage(EditorHwnd(), EM_EXLIMITTEXT, 0, 1 << 20);
        ::SetWindowTextA(EditorHwnd(), strFormula.c_str());
        SetCaret(LONG(strFormula.size()));
    });
    // A step: a piece typed, Home or End, Left or Right n times, a click at
    // x, or the editor's width.
    enum StepKind
    {
        STEP_TYPE,
        STEP_HOME_END,
        STEP_LEFT_RIGHT,
        STEP_CLICK,
        STEP_WIDTH
    };
    struct Step
    {
        StepKind nKind;
        int nValue;
    };
    static const char* const kPieces[] = {",B7", "+C3", "12", ")", "SUM(", "x", ","};
    const auto fnRunStep = [&](const Step& step) {
        CRect rcClient;
        ::GetClientRect(EditorHwnd(), &rcClient);
        switch (step.nKind)
        {
        case STEP_TYPE:
            strSteps += std::string(" type '") + kPieces[step.nValue] + "'";
            Type(kPieces[step.nValue]);
            break;
        case STEP_HOME_END:
            strSteps += step.nValue == 0 ? " Home" : " End";
            Key(step.nValue == 0 ? VK_HOME : VK_END);
            break;
        case STEP_LEFT_RIGHT:
            strSteps += (step.nValue < 0 ? " Left x" : " Right x") + std::to_string(std::abs(step.nValue));
            for (int i = 0; i < std::abs(step.nValue); ++i)
                Key(step.nValue < 0 ? VK_LEFT : VK_RIGHT);
            break;
        case STEP_CLICK:
        {
            strSteps += " click at x " + std::to_string(step.nValue);
            const LPARAM lPoint = MAKELPARAM(step.nValue, rcClient.Height() / 2);
            ::PostMessage(EditorHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
            ::PostMessage(EditorHwnd(), WM_LBUTTONUP, 0, lPoint);
            break;
        }
        case STEP_WIDTH:
        {
            CRect rcEditor;
            ::GetWindowRect(EditorHwnd(), &rcEditor);
            ::MapWindowPoints(nullptr, ::GetParent(EditorHwnd()), reinterpret_cast<POINT*>(&rcEditor), 2);
            strSteps += " width " + std::to_string(step.nValue);
            ::MoveWindow(EditorHwnd(), rcEditor.left, rcEditor.top, step.nValue, rcEditor.Height(), TRUE);
            break;
        }
        }
    };
    const auto fnDrawStep = [&] {
        CRect rcClient;
        ::GetClientRect(EditorHwnd(), &rcClient);
        switch (fnDraw(5))
        {
        case 0:
            return Step{STEP_TYPE, fnDraw(int(std::size(kPieces)))};
        case 1:
            return Step{STEP_HOME_END, fnDraw(2)};
        case 2:
            return Step{STEP_LEFT_RIGHT, (fnDraw(2) == 0 ? -1 : 1) * (1 + fnDraw(120))};
        case 3:
            return Step{STEP_CLICK, rcClient.Width() > 2 ? 1 + fnDraw(rcClient.Width() - 2) : 0};
        default:
            // Narrow or wide, so that a stretch made for a narrow line
            // meets a wide one.
            return Step{STEP_WIDTH, fnDraw(2) == 0 ? 40 + fnDraw(120) : 420 + fnDraw(180)};
        }
    };
    // First the ways a line comes to show what was not coloured: widened
    // after the caret moved on a narrow line, and narrowed away from where
    // the stretch was made. Then generated rounds.
    const std::vector<std::vector<Step>> vecScripts = {
        {{STEP_WIDTH, 100}, {STEP_HOME_END, 0}, {STEP_WIDTH, 560}},
        {{STEP_WIDTH, 100}, {STEP_CLICK, 50}, {STEP_LEFT_RIGHT, 3}, {STEP_WIDTH, 560}},
        {{STEP_WIDTH, 560}, {STEP_HOME_END, 1}, {STEP_LEFT_RIGHT, -10}, {STEP_WIDTH, 100}},
        {{STEP_WIDTH, 560}, {STEP_HOME_END, 0}, {STEP_LEFT_RIGHT, 12}, {STEP_WIDTH, 100}},
    };
    const int nRounds = int(vecScripts.size()) + 10;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        if (nRound < int(vecScripts.size()))
            for (const Step& step : vecScripts[size_t(nRound)])
                vecSteps.push_back([&fnRunStep, step] { fnRunStep(step); });
        else
            for (int nStep = 0; nStep < 4; ++nStep)
                vecSteps.push_back([&] { fnRunStep(fnDrawStep()); });
        // What the line shows, read back: the characters under its first and
        // last pixels and between.
        vecSteps.push_back([&] {
            ::SendMessage(EditorHwnd(), EM_EXGETSEL, 0, LPARAM(&crChecked));
            strChecked = fnText();
            CRect rcClient;
            ::GetClientRect(EditorHwnd(), &rcClient);
            POINTL ptFirst = {1, rcClient.Height() / 2}, ptLast = {rcClient.right - 2, rcClient.Height() / 2};
            nFirst = LONG(::SendMessage(EditorHwnd(), EM_CHARFROMPOS, 0, LPARAM(&ptFirst)));
            nLast = std::min(LONG(strChecked.size()),
                             LONG(::SendMessage(EditorHwnd(), EM_CHARFROMPOS, 0, LPARAM(&ptLast))) + 1);
            vecShown = fnShown(nFirst, nLast);
            ::SendMessage(EditorHwnd(), EM_EXSETSEL, 0, LPARAM(&crChecked));
        });
        // The same text set whole, the caret where it was.
        vecSteps.push_back([&] {
            ::SetWindowTextA(EditorHwnd(), strChecked.c_str());
            ::SendMessage(EditorHwnd(), EM_EXSETSEL, 0, LPARAM(&crChecked));
        });
        vecSteps.push_back([&, nRound] {
            const std::vector<Shown> vecWhole = fnShown(nFirst, nLast);
            ::SendMessage(EditorHwnd(), EM_EXSETSEL, 0, LPARAM(&crChecked));
            ++nCompared;
            for (size_t i = 0; i < vecShown.size() && i < vecWhole.size(); ++i)
                if (vecShown[i].clr != vecWhole[i].clr || vecShown[i].dwEffects != vecWhole[i].dwEffects)
                {
                    ++nMismatches;
                    ADD_FAILURE() << "seed " << nSeed << ", round " << nRound << ", steps" << strSteps << ": character "
                                  << nFirst + LONG(i) << " '" << strChecked[size_t(nFirst) + i] << "' (shown " << nFirst
                                  << " to " << nLast << ", caret " << crChecked.cpMax << ") shows " << std::hex
                                  << vecShown[i].clr << " where the whole text shows " << vecWhole[i].clr << std::dec;
                    break;
                }
            strSteps.clear();
        });
    }
    RunEditing(vecSteps);
    EXPECT_EQ(nRounds, nCompared);
    EXPECT_EQ(0, nMismatches);
}

// Keys typed at the end of a long call format only the tokens they make
// (coloured, upper-cased): no character left of them is formatted again (each step on the control lays
// the whole line out again), and the typed text still shows as the whole
// text does (see above).
TEST_F(FormulaEditTest, KeysAtTheEndOfALongFormulaFormatOnlyTheirTokens)
{
    std::string strFormula = "=SUM(";
    for (int i = 0; i < 300; ++i)
        strFormula += (i > 0 ? "," : "") + std::string(1, char('A' + i % 8)) + std::to_string(1 + i / 8 % 8);
    const LONG nLength = LONG(strFormula.size());
    test_support::MessageRecorder recorder;
    std::vector<std::pair<LONG, LONG>> vecSelected;
    recorder.SetFilter([&](const test_support::RecordedMessage& msg) {
        if (msg.message == EM_EXSETSEL && msg.lParam != 0)
        {
            const CHARRANGE& cr = *reinterpret_cast<const CHARRANGE*>(msg.lParam);
            if (cr.cpMin != cr.cpMax && std::min(cr.cpMin, cr.cpMax) < nLength)
            {
                vecSelected.emplace_back(cr.cpMin, cr.cpMax);
                return true;
            }
        }
        return false;
    });
    std::string strTyped;
    COLORREF clrTyped = 0;
    RunEditing({
        [&] {
            ::SendMessage(EditorHwnd(), EM_EXLIMITTEXT, 0, 1 << 20);
            ::SetWindowTextA(EditorHwnd(), strFormula.c_str());
            SetCaret(nLength);
        },
        // Once the caret's move coloured the end of the text.
        [&] {
            ASSERT_TRUE(recorder.Subclass(EditorHwnd()));
            Type(",B7,c3,12+A1");
        },
        [&] {
            recorder.Unsubclass(EditorHwnd());
            strTyped = WholeEditorText();
            clrTyped = ColorAt(nLength + 1, nLength + 3);
        },
    });
    EXPECT_EQ(strFormula + ",B7,C3,12+A1", strTyped);
    EXPECT_NE(::GetSysColor(COLOR_WINDOWTEXT), clrTyped);
    std::string strSelected;
    for (const auto& range : vecSelected)
        strSelected += " " + std::to_string(range.first) + "-" + std::to_string(range.second);
    EXPECT_TRUE(vecSelected.empty()) << "formatted before the typed text:" << strSelected;
}

// A key at the end of a long formula (the editor as wide as it grows)
// paints the editor's line once, as the plain control's key does: also the
// key that completes a cell reference ("B", then "7"), after which the word
// takes the reference's colour (the control painted the line with the key
// and the colouring had it painted again); the colours are those a new
// colouring of the text gives.
TEST_F(FormulaEditTest, AKeyPaintsTheLineOnceAlsoWhenItCompletesAReference)
{
    std::string strFormula = "=SUM(";
    for (int i = 0; i < 100; ++i)
        strFormula += (i > 0 ? "," : "") + std::string(1, char('A' + i % 8)) + std::to_string(1 + i / 8 % 8);
    struct Case
    {
        const char* pszBefore; // typed first, at the end of the formula
        char ch;               // the key whose paints are counted
    };
    const Case kCases[] = {{",B", '7'}, {"+$C", '3'}, {",", 'B'}, {"", ','}, {",B7", '1'}, {",AB", 'C'}};
    for (const Case& c : kCases)
    {
        test_support::MessageRecorder recorder;
        recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_PAINT}));
        const std::string strTyped = strFormula + c.pszBefore + c.ch;
        const LONG nLength = LONG(strTyped.size());
        std::string strShown;
        std::vector<COLORREF> vecKeyed, vecRecoloured;
        RunEditing({
            [&] {
                ::SetWindowTextA(EditorHwnd(), strFormula.c_str());
                SetCaret(LONG(strFormula.size()));
            },
            [&] { Type(c.pszBefore); },
            [&] {
                ASSERT_TRUE(recorder.Subclass(EditorHwnd()));
                Type(std::string(1, c.ch));
            },
            [&] {
                recorder.Unsubclass(EditorHwnd());
                strShown = WholeEditorText();
                for (LONG i = nLength - 12; i < nLength; ++i)
                    vecKeyed.push_back(ColorAt(i, i + 1));
                Editor()->ReparseAndColorize();
                for (LONG i = nLength - 12; i < nLength; ++i)
                    vecRecoloured.push_back(ColorAt(i, i + 1));
            },
        });
        EXPECT_EQ(strTyped, strShown);
        EXPECT_EQ(1u, recorder.Messages().size())
            << "paints of the line after '" << c.ch << "' typed after " << c.pszBefore;
        EXPECT_EQ(vecRecoloured, vecKeyed) << c.pszBefore << c.ch;
    }
}

TEST_F(FormulaEditTest, APastedFormulaGoesInWhole)
{
    // Past the rich edit's own limit of 32,767 characters; the limit is
    // room for a 100,000-term formula as well. One long text rather than
    // thousands of terms: under Wine the rich edit spends seconds on every
    // thousand runs the colouring makes.
    const std::string strFormula = "=LEN(\"" + std::string(33000, 'x') + "\")";
    LRESULT nLimit = 0;
    int nLength = 0;
    RunEditing({
        [&] {
            nLimit = ::SendMessage(EditorHwnd(), EM_GETLIMITTEXT, 0, 0);
            ASSERT_TRUE(::OpenClipboard(EditorHwnd()));
            ::EmptyClipboard();
            const HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, strFormula.size() + 1);
            memcpy(::GlobalLock(hText), strFormula.c_str(), strFormula.size() + 1);
            ::GlobalUnlock(hText);
            ::SetClipboardData(CF_TEXT, hText);
            ::CloseClipboard();
            ::SetWindowTextA(EditorHwnd(), "");
            ::SendMessage(EditorHwnd(), WM_PASTE, 0, 0);
            nLength = ::GetWindowTextLengthA(EditorHwnd());
        },
    });
    EXPECT_GE(nLimit, LRESULT(2 * 100000 + 1));
    EXPECT_EQ(int(strFormula.size()), nLength);
}

TEST_F(FormulaEditTest, NodesTheGridColoursAreLeftAlone)
{
    m_pGrid->m_bOwnIdentifiers = true;
    CExtFormulaDataManager* pDataManager = m_pGrid->GetDataManager();
    RunEditing({
        [&] { Type("=a1+sum(b1:c2)"); },
        [&] {
            // A1 neither upper-cased nor coloured nor listed; the range
            // still is.
            EXPECT_EQ("=a1+SUM(B1:C2)", EditorText());
            EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ColorAt(1, 3));
            EXPECT_EQ(RGB(0, 0, 255), ColorAt(8, 10));
            EXPECT_EQ(1, pDataManager->m_listDisplayedReferences.GetCount());
        },
    });
}

TEST_F(FormulaEditTest, AnUnclosedCallIsRepairedAndTheRepairIsBounded)
{
    CExtFormulaDataManager* pDataManager = m_pGrid->GetDataManager();
    RunEditing({
        [&] { Type("=SUM(A1:b2"); },
        [&] {
            ASSERT_NE(nullptr, Editor()->GetTokenTree());
            EXPECT_EQ(RGB(0, 0, 255), ColorAt(5, 7));
            EXPECT_EQ(RGB(0, 0, 255), ColorAt(8, 10));
            EXPECT_EQ("=SUM(A1:B2", EditorText());
            // Framed: the range set the grid draws from.
            CExtGridRangeSet setExpected(CRect(0, 0, 1, 1));
            const CExtGridRangeSet& setShown = Editor()->GetDisplayedReferenceSet();
            ASSERT_EQ(1, setShown.GetSize());
            EXPECT_EQ(CRect(0, 0, 1, 1), setShown[0]);
            ASSERT_EQ(1, pDataManager->m_listDisplayedReferences.GetCount());
            EXPECT_EQ(CRect(0, 0, 1, 1), pDataManager->m_listDisplayedReferences.GetHead()->m_rcReference);
            // ")" appended, then 32 characters cut to reach =A1: repaired;
            // one more character and the cuts stop before.
            ::SetWindowTextA(EditorHwnd(), ("=A1" + std::string(31, '+')).c_str());
            EXPECT_NE(nullptr, Editor()->GetTokenTree());
            ::SetWindowTextA(EditorHwnd(), ("=A1" + std::string(32, '+')).c_str());
            EXPECT_EQ(nullptr, Editor()->GetTokenTree());
            EXPECT_EQ(0, pDataManager->m_listDisplayedReferences.GetCount());
            // A string left open is closed by the quote.
            ::SetWindowTextA(EditorHwnd(), "=\"ab");
            EXPECT_NE(nullptr, Editor()->GetTokenTree());
            // An argument list left open after its separator or operator:
            // cut, then closed; the references typed so far stay framed,
            // whether the list is too long for the plain cuts to reach a
            // prefix that parses or short enough for them to reach the
            // function's name.
            const struct
            {
                const char* pszText;
                int nFramed;
            } arrOpenLists[] = {
                {"=SUM(A1,B2,C3,D4,E5,F6,G7,H8,I9,J10,K11,", 11},
                {"=SUM(A1,B2,C3,D4,E5,F6,G7,H8,I9,J10,K11+", 11},
                {"=SUM(A1,B2,", 2},
                {"=SUM(A1,B2:", 2},
                {"=A1+SUM(B2,", 2},
            };
            for (const auto& list : arrOpenLists)
            {
                SCOPED_TRACE(list.pszText);
                ::SetWindowTextA(EditorHwnd(), list.pszText);
                EXPECT_NE(nullptr, Editor()->GetTokenTree());
                EXPECT_EQ(list.nFramed, pDataManager->m_listDisplayedReferences.GetCount());
            }
        },
    });
}

TEST_F(FormulaEditTest, CompletionShowsFiltersAndInsertsTheChoice)
{
    RunEditing({
        [&] { Type("=su"); },
        [&] {
            ASSERT_TRUE(ListVisible());
            EXPECT_EQ((std::vector<std::string>{"SUBSTITUTE", "SUM"}), ListRows());
            EXPECT_EQ("SUBSTITUTE", FocusedRow());
            // Two rows high, under the editor, not activated.
            CRect rcList, rcEditor;
            List()->GetWindowRect(&rcList);
            ::GetWindowRect(EditorHwnd(), &rcEditor);
            EXPECT_EQ(1 + 2 * List()->GetDefaultRowHeight() + 1 + 1, rcList.Height());
            EXPECT_EQ(rcEditor.bottom, rcList.top);
            EXPECT_EQ(EditorHwnd(), ::GetFocus());
            EXPECT_NE(0, List()->GetExStyle() & WS_EX_TOPMOST);
            EXPECT_EQ(0x86000000u, List()->GetStyle() & 0xEFFF0000u);
            EXPECT_EQ(0x2002008u, List()->GetItemWndStyle() & 0x2002008u);
            EXPECT_EQ(0xA2F00000u, List()->GetItemWndStyleEx() & 0xA2F00000u);
            EXPECT_EQ(2, List()->GetIconCount());
            // The 1-pixel border ring in the border colour around the rows.
            List()->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
            test_support::PixelCapture capture;
            ASSERT_TRUE(capture.CaptureWindow(List()->m_hWnd, false));
            const int cx = capture.Width(), cy = capture.Height();
            EXPECT_EQ(RGB(0, 0, 0), capture.GetPixel(0, 5));
            EXPECT_EQ(RGB(0, 0, 0), capture.GetPixel(cx - 1, cy - 5));
            EXPECT_EQ(RGB(0, 0, 0), capture.GetPixel(cx / 2, 0));
            EXPECT_NE(RGB(0, 0, 0), capture.GetPixel(cx - 5, 1 + List()->GetDefaultRowHeight() + 10));
            CRect rcClient;
            List()->GetClientRect(&rcClient);
            EXPECT_EQ(rcList.Width() - 2, rcClient.Width());
            EXPECT_EQ(0, List()->GetOuterRowHeight(true, 0));
            EXPECT_EQ(HTCLIENT, ::SendMessage(List()->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(rcList.left, rcList.top)));
            EXPECT_EQ(MA_NOACTIVATE, ::SendMessage(List()->m_hWnd, WM_MOUSEACTIVATE, WPARAM(m_pParent->hwnd()),
                                                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
            EXPECT_TRUE(m_pGrid->IsFunctionListVisible());
            Type("m");
        },
        [&] {
            // The word is the first row: no list.
            EXPECT_FALSE(ListVisible());
            ::SetWindowTextA(EditorHwnd(), "=");
            SetCaret(1);
            Type("s");
        },
        [&] {
            // Many functions begin with S: five rows at most.
            ASSERT_TRUE(ListVisible());
            CRect rcList;
            List()->GetWindowRect(&rcList);
            EXPECT_EQ(1 + 5 * List()->GetDefaultRowHeight() + 1 + 1, rcList.Height());
            Type("ubs");
        },
        [&] {
            // One row.
            ASSERT_TRUE(ListVisible());
            CRect rcList;
            List()->GetWindowRect(&rcList);
            EXPECT_EQ(1 + List()->GetDefaultRowHeight() + 1 + 1, rcList.Height());
            // A text set from outside hides the list.
            ::SetWindowTextA(EditorHwnd(), "=");
            EXPECT_FALSE(ListVisible());
            SetCaret(1);
            Type("su");
        },
        [&] {
            ASSERT_TRUE(ListVisible());
            Key(VK_DOWN);
        },
        [&] {
            EXPECT_EQ("SUM", FocusedRow());
            Key(VK_TAB);
        },
        [&] {
            EXPECT_EQ("=SUM(", EditorText());
            EXPECT_FALSE(ListVisible());
            // Before an opening parenthesis nothing is added.
            ::SetWindowTextA(EditorHwnd(), "=s (1)");
            SetCaret(2);
            Type("u");
        },
        [&] {
            ASSERT_TRUE(ListVisible());
            Key(VK_DOWN);
            Key(VK_TAB);
        },
        [&] {
            EXPECT_EQ("=SUM (1)", EditorText());
            ::SetWindowTextA(EditorHwnd(), "=");
            SetCaret(1);
            Type("su");
        },
        [&] {
            // Left hides the list.
            ASSERT_TRUE(ListVisible());
            Key(VK_LEFT);
        },
        [&] { EXPECT_FALSE(ListVisible()); },
    });
}

// What the editor shows for a text typed key by key is what it shows for the
// same text set whole: the parse (repaired where the text is left open), the
// colours, the framed references and the tip, after every key of lists left
// open after their separators, names typed in lower case and a chain.
TEST_F(FormulaEditTest, ATypedTextShowsAsTheSameTextSetWhole)
{
    const char* const arrTexts[] = {"=SUM(A1,b2, C3 ,D4:E5,", "=sum(a1,max(b2,", "=A1+B2,C3,"};
    struct State
    {
        std::string strTree, strTip;
        std::vector<COLORREF> vecColors;
        std::vector<CRect> vecFrames;
        int nBoldBegin = 0, nBoldEnd = 0;
        bool bList = false;
    };
    const auto fnState = [&] {
        State state;
        const CExtFormulaItem* pTree = Editor()->GetTokenTree();
        state.strTree = pTree != nullptr ? std::string(pTree->GetText()) : "(none)";
        state.bList = ListVisible();
        CExtFormulaInplaceTipWnd* pTip = Editor()->GetFunctionTip();
        if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible())
        {
            state.strTip = pTip->GetText();
            state.nBoldBegin = pTip->m_nBoldBegin;
            state.nBoldEnd = pTip->m_nBoldEnd;
        }
        CExtFormulaDataManager* pDataManager = m_pGrid->GetDataManager();
        for (POSITION pos = pDataManager->m_listDisplayedReferences.GetHeadPosition(); pos != nullptr;)
            state.vecFrames.push_back(pDataManager->m_listDisplayedReferences.GetNext(pos)->m_rcReference);
        const LONG nLength = LONG(EditorText().size());
        for (LONG i = 0; i < nLength; ++i)
            state.vecColors.push_back(ColorAt(i, i + 1));
        SetCaret(nLength);
        return state;
    };
    for (const char* pszText : arrTexts)
    {
        SCOPED_TRACE(pszText);
        const std::string strText(pszText);
        std::vector<State> vecTyped, vecSet;
        std::vector<std::string> vecShown;
        std::vector<std::function<void()>> vecSteps;
        for (size_t i = 0; i <= strText.size(); ++i)
            vecSteps.push_back([&, i] {
                if (i > 0)
                {
                    vecShown.push_back(EditorText());
                    vecTyped.push_back(fnState());
                }
                if (i < strText.size())
                    Type(strText.substr(i, 1));
            });
        // Each text shown set whole and End pressed (the caret where typing
        // left it), its posted work done before it is read.
        for (size_t i = 0; i < strText.size(); ++i)
        {
            vecSteps.push_back([&, i] {
                ::SetWindowTextA(EditorHwnd(), vecShown[i].c_str());
                Key(VK_END);
            });
            vecSteps.push_back([&] { vecSet.push_back(fnState()); });
        }
        RunEditing(vecSteps);
        ASSERT_EQ(strText.size(), vecTyped.size());
        ASSERT_EQ(vecTyped.size(), vecSet.size());
        for (size_t i = 0; i < vecTyped.size(); ++i)
        {
            SCOPED_TRACE("after \"" + vecShown[i] + "\"");
            const State& typed = vecTyped[i];
            const State& set = vecSet[i];
            // (The tree of a key's text keeps the letter case typed; the
            // colouring then raised it in the text.)
            EXPECT_STRCASEEQ(typed.strTree.c_str(), set.strTree.c_str());
            EXPECT_EQ(typed.vecColors, set.vecColors);
            EXPECT_EQ(typed.vecFrames, set.vecFrames);
            // (While a word's list shows, the tip is the list's; a text set
            // from outside hides the list.)
            if (!typed.bList)
            {
                EXPECT_EQ(typed.strTip, set.strTip);
                EXPECT_EQ(typed.nBoldBegin, set.nBoldBegin);
                EXPECT_EQ(typed.nBoldEnd, set.nBoldEnd);
            }
        }
    }
}

// The list a word shows comes back as it was when the word comes back: after
// a letter no name begins with, after a digit that makes the word a cell,
// and after its focus was moved down the rows (the same rows, size, scroll
// bar and pixels).
TEST_F(FormulaEditTest, TheListOfAWordComesBackAsItWasWithTheWord)
{
    struct Shown
    {
        std::vector<std::string> vecRows;
        std::string strFocused;
        CRect rcWindow;
        SCROLLINFO si = {};
        test_support::PixelCapture capture;
    };
    const auto fnShown = [&](Shown& shown) {
        ASSERT_TRUE(ListVisible());
        shown.vecRows = ListRows();
        shown.strFocused = FocusedRow();
        List()->GetWindowRect(&shown.rcWindow);
        shown.si.cbSize = sizeof(shown.si);
        shown.si.fMask = SIF_ALL;
        CScrollBar* pBar = List()->GetScrollBarCtrl(SB_VERT);
        ASSERT_NE(nullptr, pBar);
        ASSERT_TRUE(pBar->GetScrollInfo(&shown.si, SIF_ALL));
        List()->RedrawWindow(nullptr, nullptr,
                             RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
        ASSERT_TRUE(shown.capture.CaptureWindow(List()->m_hWnd, false));
    };
    const auto fnExpectSame = [&](const Shown& first, const Shown& again) {
        EXPECT_EQ(first.vecRows, again.vecRows);
        EXPECT_EQ(first.strFocused, again.strFocused);
        EXPECT_EQ(first.rcWindow, again.rcWindow);
        EXPECT_EQ(first.si.nMin, again.si.nMin);
        EXPECT_EQ(first.si.nMax, again.si.nMax);
        EXPECT_EQ(first.si.nPage, again.si.nPage);
        EXPECT_EQ(first.si.nPos, again.si.nPos);
        ASSERT_EQ(first.capture.Width(), again.capture.Width());
        ASSERT_EQ(first.capture.Height(), again.capture.Height());
        int nDiffering = 0;
        for (int y = 0; y < first.capture.Height(); ++y)
            for (int x = 0; x < first.capture.Width(); ++x)
                nDiffering += first.capture.GetPixel(x, y) != again.capture.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffering);
    };
    Shown first;
    const char* const arrAway[] = {"x", "1", "(down)"};
    size_t nAway = 0;
    std::vector<std::function<void()>> vecSteps = {[&] { Type("=s"); },
                                                   [&] {
                                                       // More rows than the list shows: a scroll bar.
                                                       fnShown(first);
                                                       ASSERT_GT(first.vecRows.size(), size_t(5));
                                                   }};
    for (const char* pszAway : arrAway)
    {
        vecSteps.push_back([&, pszAway] {
            SCOPED_TRACE(pszAway);
            if (strcmp(pszAway, "(down)") == 0)
            {
                for (int i = 0; i < 7; ++i)
                    Key(VK_DOWN);
                Type("u");
            }
            else
                Type(pszAway);
        });
        vecSteps.push_back([&, pszAway] {
            SCOPED_TRACE(pszAway);
            EXPECT_EQ(strcmp(pszAway, "(down)") == 0, ListVisible());
            test_support::KeyPress(VK_BACK);
        });
        vecSteps.push_back([&, pszAway] {
            SCOPED_TRACE(pszAway);
            // (A cell's letters went upper case with the digit.)
            EXPECT_STRCASEEQ("=s", EditorText().c_str());
            Shown again;
            fnShown(again);
            fnExpectSame(first, again);
            ++nAway;
        });
    }
    RunEditing(vecSteps);
    EXPECT_EQ(std::size(arrAway), nAway);
}

TEST_F(FormulaEditTest, WithoutRoomBelowTheListGoesAboveTheEditor)
{
    // The parent moved so that C3 ends just above the work area's bottom.
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(*m_pParent, MONITOR_DEFAULTTONEAREST), &mi));
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_pGrid->GetCellRect(2, 2, 0, 0, &rcItem, &rcCell));
    m_pGrid->ClientToScreen(&rcCell);
    CRect rcParent;
    ::GetWindowRect(*m_pParent, &rcParent);
    const int nDown = mi.rcWork.bottom - 10 - rcCell.bottom;
    ::SetWindowPos(*m_pParent, nullptr, rcParent.left, rcParent.top + nDown, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    test_support::PumpPending();
    RunEditing({
        [&] { Type("=su"); },
        [&] {
            ASSERT_TRUE(ListVisible());
            CRect rcList, rcEditor;
            List()->GetWindowRect(&rcList);
            ::GetWindowRect(EditorHwnd(), &rcEditor);
            EXPECT_EQ(rcEditor.top, rcList.bottom);
            EXPECT_GE(rcList.left, rcEditor.left);
            EXPECT_LE(rcList.left, rcEditor.left + 30);
        },
    });
}

TEST_F(FormulaEditTest, TheListFollowsTheStyleBits)
{
    CExtFormulaDataManager* pDataManager = m_pGrid->GetDataManager();
    ASSERT_TRUE(pDataManager->SetNamedRange("RATES", new CExtGridRangeSet(CRect(0, 0, 0, 3)), false));
    ASSERT_TRUE(pDataManager->SetNamedRange("RAISE", new CExtGridRangeSet(CRect(1, 0, 1, 3)), false));
    // Named ranges only.
    m_pGrid->ModifyFormulaStyle(0, CExtFormulaGridWnd::FGS_LIST_FUNCTIONS, false);
    RunEditing({
        [&] { Type("=ra"); },
        [&] {
            ASSERT_TRUE(ListVisible());
            EXPECT_EQ((std::vector<std::string>{"RAISE", "RATES"}), ListRows());
            const CPoint ptFocus = List()->GetFocusCell();
            EXPECT_EQ(CExtFormulaInplaceListBox::IMAGE_NAMED_RANGE,
                      List()->GetCell(0, ptFocus.y, 0, 0, nullptr, false, false)->GetIconIndex());
            ::SetWindowTextA(EditorHwnd(), "=");
            SetCaret(1);
            Type("su");
        },
        [&] { EXPECT_FALSE(ListVisible()); },
    });
    // Neither: no list at all.
    m_pGrid->ModifyFormulaStyle(0, CExtFormulaGridWnd::FGS_LIST_NAMES, false);
    bool bListMade = true;
    RunEditing({
        [&] { Type("=su"); },
        [&] { bListMade = Editor()->GetFunctionList(true) != nullptr; },
    });
    EXPECT_FALSE(bListMade);
}

TEST_F(FormulaEditTest, TheTipShowsTheSignatureThenTheDescription)
{
    CExtFormulaFunctionSet* pSet = m_pGrid->GetDataManager()->GetFunctionSet();
    const CString strSubstitute = pSet->Lookup("SUBSTITUTE")->GetDescription();
    const CString strSum = pSet->Lookup("SUM")->GetDescription();
    ASSERT_NE(strSubstitute, strSum);
    CExtFormulaInplaceTipWnd* pTip = nullptr;
    RunEditing({
        // C opens the list, C2 closes it again: the tip stays.
        [&] { Type("=IF(A1,C2"); },
        [&] {
            pTip = Editor()->GetFunctionTip();
            ASSERT_NE(nullptr, pTip);
            ASSERT_TRUE(pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible());
            EXPECT_EQ("IF( logical_test, value_if_true, [value_if_false] )", std::string(pTip->GetText()));
            // value_if_true in bold in the inner edit, the rest not, at
            // nine points.
            const HWND hWndInner = pTip->m_wndInnerEdit.GetSafeHwnd();
            ASSERT_NE(nullptr, hWndInner);
            EXPECT_NE(0u, FormatAt(hWndInner, 18, 31).dwEffects & CFE_BOLD);
            EXPECT_EQ(0u, FormatAt(hWndInner, 4, 16).dwEffects & CFE_BOLD);
            EXPECT_EQ(180, FormatAt(hWndInner, 0, 2).yHeight);
            // Below the editor.
            CRect rcTip, rcEditor;
            pTip->GetWindowRect(&rcTip);
            ::GetWindowRect(EditorHwnd(), &rcEditor);
            EXPECT_GE(rcTip.top, rcEditor.bottom);
            // The text sits inside the tip's padding, on an opaque ground:
            // the strip right of the text is one colour, with no grid line
            // of the sheet under the tip showing through.
            CRect rcInner;
            ::GetWindowRect(hWndInner, &rcInner);
            EXPECT_GE(rcInner.left - rcTip.left, 3);
            EXPECT_GE(rcInner.top - rcTip.top, 2);
            EXPECT_GE(rcTip.bottom - rcInner.bottom, 2);
            EXPECT_EQ(0, ::GetWindowLongA(hWndInner, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
            ::RedrawWindow(pTip->GetSafeHwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            test_support::PixelCapture capture;
            HDC hScreen = ::GetDC(nullptr);
            const CRect rcStrip(rcInner.right - 3, rcInner.top, rcInner.right - 1, rcInner.bottom);
            ASSERT_TRUE(capture.CaptureDevice(hScreen, rcStrip));
            ::ReleaseDC(nullptr, hScreen);
            const COLORREF clrGround = capture.GetPixel(0, 0);
            int nOther = 0;
            for (int y = 0; y < rcStrip.Height(); ++y)
                for (int x = 0; x < rcStrip.Width(); ++x)
                    nOther += capture.GetPixel(x, y) != clrGround ? 1 : 0;
            EXPECT_EQ(0, nOther);
            // Outside a call the tip goes.
            ::SetWindowTextA(EditorHwnd(), "=A1");
            EXPECT_FALSE(pTip->IsWindowVisible());
            ::SetWindowTextA(EditorHwnd(), "");
            Type("=su");
        },
        [&] {
            ASSERT_TRUE(pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible());
            EXPECT_EQ(strSubstitute, pTip->GetText());
            Key(VK_DOWN);
        },
        [&] { EXPECT_EQ(strSum, pTip->GetText()); },
    });
}

// The pixels of a shown tip right of its text that are not its ground:
// every column from the text's end (measured by the platform, each part in
// its face: regular, the bold range bold) to the border, compared with the
// ground of the same row at the left padding, and the right border compared
// with the left one.
int PixelsBesideTheTextNotTheGround(CExtFormulaInplaceTipWnd* pTip, const char* pszName)
{
    ::RedrawWindow(pTip->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture capture;
    if (!capture.CaptureWindow(pTip->GetSafeHwnd(), false))
        return -1;
    capture.SaveForDebug(pszName);
    CRect rcTip, rcInner;
    pTip->GetWindowRect(&rcTip);
    ::GetWindowRect(pTip->m_wndInnerEdit.GetSafeHwnd(), &rcInner);
    rcInner.OffsetRect(-rcTip.left, -rcTip.top);
    CHARFORMATA cf = {};
    cf.cbSize = sizeof(cf);
    ::SendMessage(pTip->m_wndInnerEdit.GetSafeHwnd(), EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(&cf));
    const std::string strText(pTip->GetText());
    const std::string arrParts[3] = {
        strText.substr(0, size_t(pTip->m_nBoldBegin)),
        strText.substr(size_t(pTip->m_nBoldBegin), size_t(pTip->m_nBoldEnd - pTip->m_nBoldBegin)),
        strText.substr(size_t(pTip->m_nBoldEnd))};
    HDC hScreen = ::GetDC(nullptr);
    int cxText = 0;
    for (int nPart = 0; nPart < 3; ++nPart)
    {
        LOGFONTA lf = {};
        lf.lfHeight = -::MulDiv(9, ::GetDeviceCaps(hScreen, LOGPIXELSY), 72);
        lf.lfWeight = nPart == 1 ? FW_BOLD : FW_NORMAL;
        ::lstrcpynA(lf.lfFaceName, cf.szFaceName, LF_FACESIZE);
        HFONT hFont = ::CreateFontIndirectA(&lf);
        HGDIOBJ hOld = ::SelectObject(hScreen, hFont);
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hScreen, arrParts[nPart].c_str(), int(arrParts[nPart].size()), &size);
        cxText += size.cx;
        ::SelectObject(hScreen, hOld);
        ::DeleteObject(hFont);
    }
    ::ReleaseDC(nullptr, hScreen);
    // The body: the window less the shadow at the right and bottom, its
    // border one pixel inside.
    const int nShadow = pTip->GetEffectiveShadowSize();
    const int xBorderRight = capture.Width() - nShadow - 1;
    const int yBorderBottom = capture.Height() - nShadow - 1;
    int nOther = 0;
    for (int y = 1; y < yBorderBottom; ++y)
    {
        const COLORREF clrGround = capture.GetPixel(1, y);
        for (int x = std::min(int(rcInner.left) + cxText + 3, xBorderRight); x < xBorderRight; ++x)
            nOther += capture.GetPixel(x, y) != clrGround ? 1 : 0;
        nOther += capture.GetPixel(xBorderRight, y) != capture.GetPixel(0, y) ? 1 : 0;
    }
    return nOther;
}

// Row 6 holds texts under the edited row 5, and the pointer rests on the
// editor. The signature tip lies right below the editor (its edge cuts no
// text of row 6), the description tip below the list and the editor, and
// each is one ground: right of its text only the tip's own ink, no block
// of another colour (a place the inner edit once took, left unpainted).
// After a separator the tip stays on the call, the next argument in bold
// (where the text before the separator is what parses), and another
// argument of a long call changes the tip's text where it stands, without
// hiding and showing it again (the sheet under it repainted each time).
TEST_F(FormulaEditTest, TheTipFollowsTheArgumentsOfACallInPlace)
{
    std::string strLong = "=SUM(";
    for (int i = 0; i < 20; ++i)
        strLong += (i > 0 ? "," : "") + std::string(1, char('A' + i % 8)) + std::to_string(1 + i / 8);
    CExtFormulaInplaceTipWnd* pTip = nullptr;
    std::string strBefore;
    test_support::MessageRecorder recorder;
    RunEditing({
        [&] {
            ::SetWindowTextA(EditorHwnd(), strLong.c_str());
            SetCaret(LONG(strLong.size()));
            Editor()->UpdateFunctionTip(false);
        },
        [&] {
            pTip = Editor()->GetFunctionTip();
            ASSERT_NE(nullptr, pTip);
            ASSERT_TRUE(pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible());
            strBefore = pTip->GetText();
            recorder.SetFilter(test_support::MessageRecorder::OnlyMessages(
                {WM_WINDOWPOSCHANGING, WM_SHOWWINDOW, WM_DESTROY}, {pTip->GetSafeHwnd()}));
            ASSERT_TRUE(recorder.Subclass(pTip->GetSafeHwnd()));
            Type(",");
        },
        [&] {
            recorder.Unsubclass(pTip->GetSafeHwnd());
            ASSERT_TRUE(pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible());
            EXPECT_NE(strBefore, std::string(pTip->GetText()));
            // The 21st argument named and in bold.
            const std::string strText(pTip->GetText());
            const size_t nAt = strText.find("21");
            ASSERT_NE(std::string::npos, nAt) << strText;
            EXPECT_NE(0u, FormatAt(pTip->m_wndInnerEdit.GetSafeHwnd(), LONG(nAt), LONG(nAt + 2)).dwEffects & CFE_BOLD)
                << strText;
            EXPECT_EQ(0u, FormatAt(pTip->m_wndInnerEdit.GetSafeHwnd(), 0, 3).dwEffects & CFE_BOLD) << strText;
            EXPECT_TRUE(recorder.Messages().empty()) << recorder.Dump();
        },
    });
}

TEST_F(FormulaEditTest, TheTipsLieRightBelowTheEditorOnTheirOwnGround)
{
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        m_pGrid->GetCell(nColumn, 5)->SetText("Erro de texto");
    m_pGrid->Invalidate();
    test_support::PumpPending();
    CRect rcItem, rcRow6;
    ASSERT_TRUE(m_pGrid->GetCellRect(0, 5, 0, 0, &rcItem, &rcRow6));
    m_pGrid->ClientToScreen(&rcRow6);
    CExtFormulaInplaceTipWnd* pTip = nullptr;
    RunEditing({
                   [&] {
                       CRect rcEditor;
                       ::GetWindowRect(EditorHwnd(), &rcEditor);
                       test_support::MouseMoveTo(rcEditor.CenterPoint());
                       Type("=IF(B2>10,C3");
                   },
                   [&] {
                       pTip = Editor()->GetFunctionTip();
                       ASSERT_TRUE(pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible());
                       ASSERT_EQ("IF( logical_test, value_if_true, [value_if_false] )", std::string(pTip->GetText()));
                       CRect rcTip, rcEditor;
                       pTip->GetWindowRect(&rcTip);
                       ::GetWindowRect(EditorHwnd(), &rcEditor);
                       EXPECT_GE(rcTip.top, rcEditor.bottom);
                       EXPECT_LE(rcTip.top, std::max(rcEditor.bottom, rcRow6.top) + 1);
                       EXPECT_EQ(0, PixelsBesideTheTextNotTheGround(pTip, "signature_tip"));
                       ::SetWindowTextA(EditorHwnd(), "");
                       Type("=su");
                   },
                   [&] {
                       ASSERT_TRUE(ListVisible());
                       ASSERT_TRUE(pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible());
                       ASSERT_EQ("SUBSTITUTE", FocusedRow());
                       CRect rcTip, rcEditor, rcList, rcOverlap;
                       pTip->GetWindowRect(&rcTip);
                       ::GetWindowRect(EditorHwnd(), &rcEditor);
                       List()->GetWindowRect(&rcList);
                       EXPECT_FALSE(rcOverlap.IntersectRect(&rcTip, &rcEditor));
                       EXPECT_FALSE(rcOverlap.IntersectRect(&rcTip, &rcList));
                       EXPECT_GE(rcTip.top, rcList.bottom);
                       EXPECT_LE(rcTip.top, rcList.bottom + 1);
                       EXPECT_EQ(0, PixelsBesideTheTextNotTheGround(pTip, "description_tip"));
                   },
               },
               0, 4);
    test_support::MouseMoveTo({0, 0});
}

TEST_F(FormulaEditTest, WithoutTheRichStyleThePlainEditCommits)
{
    m_pGrid->ModifyFormulaStyle(0, CExtFormulaGridWnd::FGS_RICH_EDITOR, false);
    std::string strClass;
    bool bRich = true, bList = true;
    m_pGrid->SetFocusCell(CPoint(1, 1));
    test_support::PumpPending();
    test_support::StepScript script;
    script.Add([this] { m_pGrid->EditCell(1, 1, 0, 0, true, nullptr); });
    script.Add([&] {
        char sz[64] = {};
        ::GetClassNameA(EditorHwnd(), sz, int(sizeof(sz)));
        strClass = sz;
        bRich = Editor()->IsRichEdit();
        Type("=su");
    });
    script.Add([&] {
        bList = Editor()->GetFunctionList(true) != nullptr || Editor()->GetFunctionTip() != nullptr;
        Type("m(2,3");
        ::PostMessage(EditorHwnd(), WM_KEYDOWN, VK_RETURN, 1);
    });
    script.Run(
        [this] {
            if (HWND hWnd = m_pGrid->GetActiveEditorHwnd())
                ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
        },
        30);
    EXPECT_EQ("edit", CString(strClass.c_str()).MakeLower());
    EXPECT_FALSE(bRich);
    EXPECT_FALSE(bList);
    CExtFormulaGridCell* pCell =
        DYNAMIC_DOWNCAST(CExtFormulaGridCell, m_pGrid->GetCell(1, 1, 0, 0, nullptr, false, false));
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ("=sum(2,3)", std::string(pCell->GetFormulaText()));
}

// ---- the node services and the signatures ------------------------------------------

class FormulaSignatureTest : public ::testing::Test
{
public:
    std::unique_ptr<CExtFormulaItem> Parse(const char* pszText)
    {
        CExtFormulaParser* pParser = m_wndGrid.GetDataManager()->GetParser();
        pParser->SetText(pszText);
        std::unique_ptr<CExtFormulaItem> pRoot(pParser->Parse() ? pParser->DetachRoot() : nullptr);
        pParser->SetText(nullptr);
        return pRoot;
    }
    CExtFormulaGridWnd m_wndGrid;
};

TEST_F(FormulaSignatureTest, FindCallAtPositionNamesTheCallAndTheArgument)
{
    const struct
    {
        const char* pszFormula;
        LONG nPosition;
        const char* pszCall;
        INT_PTR nArgument;
    } arrCases[] = {
        {"=SUM(A1,B1)", 10, "SUM", 2},         // just after B1
        {"=SUM(A1,B1)", 2, "SUM", 0},          // on the name
        {"=SUM(A1,B1)", 5, "SUM", 1},          // at the first argument
        {"=SUM(A1,B1)", 8, "SUM", 2},          // at the second
        {"=1+SUM(A1,IF(B1,C1))", 17, "IF", 2}, // the innermost call
        {"=1+SUM(A1,IF(B1,C1))", 9, "SUM", 1},
        {"=PI()", 3, "PI", 0},      // no arguments
        {"=A1+B1", 4, nullptr, -1}, // no call
    };
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << c.pszFormula << " at " << c.nPosition);
        std::unique_ptr<CExtFormulaItem> pRoot = Parse(c.pszFormula);
        ASSERT_NE(nullptr, pRoot);
        INT_PTR nArgument = -1;
        CExtFormulaItem* pCall = pRoot->FindCallAtPosition(c.nPosition, nArgument);
        if (c.pszCall == nullptr)
        {
            EXPECT_EQ(nullptr, pCall);
            continue;
        }
        ASSERT_NE(nullptr, pCall);
        EXPECT_EQ(c.pszCall, std::string(pCall->m_strText));
        EXPECT_EQ(c.nArgument, nArgument);
    }
    // The node ending at a caret, and references by span once marked.
    std::unique_ptr<CExtFormulaItem> pRoot = Parse("=SUM(A1:B2,C3)");
    ASSERT_NE(nullptr, pRoot);
    CExtFormulaItem* pName = pRoot->FindBySpan(-1, 4);
    ASSERT_NE(nullptr, pName);
    EXPECT_EQ(UINT(CExtFormulaItem::KIND_FUNCTION_CALL), pName->m_nKind);
    EXPECT_EQ(nullptr, pRoot->FindBySpan(-1, -1));
    EXPECT_EQ(nullptr, pRoot->FindReferenceBySpan(11, 13));
    CExtGridRangeSet setRanges;
    pRoot->CollectDisplayReferences(m_wndGrid.GetDataManager(), setRanges);
    CExtFormulaItem* pCell = pRoot->FindReferenceBySpan(11, 13);
    ASSERT_NE(nullptr, pCell);
    EXPECT_EQ(CRect(2, 2, 2, 2), pCell->m_rcReference);
    CExtFormulaItem* pRange = pRoot->FindReferenceBySpan(5, 10);
    ASSERT_NE(nullptr, pRange);
    EXPECT_EQ(UINT(CExtFormulaItem::KIND_RANGE), pRange->m_nKind);
    EXPECT_EQ(pRange, pRoot->FindReferenceBySpan(10, 10));
    // Written and normalized rectangles.
    std::unique_ptr<CExtFormulaItem> pBackwards = Parse("=B3:A1");
    ASSERT_NE(nullptr, pBackwards);
    CExtGridRangeSet setBackwards;
    pBackwards->CollectDisplayReferences(m_wndGrid.GetDataManager(), setBackwards);
    EXPECT_EQ(CRect(1, 2, 0, 0), pBackwards->m_rcReferenceAsWritten);
    EXPECT_EQ(CRect(0, 0, 1, 2), pBackwards->m_rcReference);
    ASSERT_EQ(1, setBackwards.GetSize());
    EXPECT_EQ(CRect(0, 0, 1, 2), setBackwards[0]);
}

TEST_F(FormulaSignatureTest, SignatureTextsAndTheirBoldRanges)
{
    const struct
    {
        const char* pszFunction;
        INT_PTR nPresent, nArgument;
        const char* pszText;
        const char* pszBold;
    } arrCases[] = {
        {"IF", 1, 0, "IF( logical_test, value_if_true, [value_if_false] )", "IF"},
        {"IF", 1, 1, "IF( logical_test, value_if_true, [value_if_false] )", "logical_test"},
        {"IF", 2, 2, "IF( logical_test, value_if_true, [value_if_false] )", "value_if_true"},
        {"IF", 3, 3, "IF( logical_test, value_if_true, [value_if_false] )", "[value_if_false]"},
        // Unbounded: one past the argument, then the mark.
        {"SUM", 3, 3, "SUM( number1, [number2], [number3], [number4], ... )", "[number3]"},
        // A long list: the first two, then four up to two past the
        // argument.
        {"SUM", 400, 300, "SUM( number1, [number2], ..., [number299], [number300], [number301], [number302], ... )",
         "[number300]"},
        {"SUM", 400, 6, "SUM( number1, [number2], ..., [number5], [number6], [number7], [number8], ... )", "[number6]"},
        {"SUM", 9, 1, "SUM( number1, [number2], [number3], [number4], [number5], [number6], ... )", "number1"},
        // Bounded, with too many arguments: as many as the maximum.
        {"NOT", 3, 3, "NOT( logical )", ""},
        {"PI", 0, 0, "PI()", "PI"},
    };
    CExtFormulaFunctionSet* pSet = m_wndGrid.GetDataManager()->GetFunctionSet();
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << c.pszFunction << " at " << c.nArgument);
        const CExtFormulaFunction* pFunction = pSet->Lookup(c.pszFunction);
        ASSERT_NE(nullptr, pFunction);
        int nBoldBegin = -1, nBoldEnd = -1;
        const CString strText =
            CExtFormulaInplaceTipWnd::FormatSignature(*pFunction, c.nPresent, c.nArgument, nBoldBegin, nBoldEnd);
        EXPECT_EQ(c.pszText, std::string(strText));
        EXPECT_EQ(c.pszBold, std::string(strText.Mid(nBoldBegin, nBoldEnd - nBoldBegin)));
    }
}

} // namespace
