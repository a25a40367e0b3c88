// Generated input against the formula grid's cells, held to the reference
// of typed_value_model.h: from every kind of old value (a number, TRUE and
// FALSE, a date, a time, a date with a time, a text, a formula, a cell never
// used), sequences of real keys and pastes go into cell B2 of a small sheet:
// characters (digits, separators, signs, letters, the superscript digits
// of the code page), Backspace and Delete, Home, End, Left and Right with
// and without Shift, Ctrl+Z, Tab, pastes into the editor and onto the cell
// (the cell's own copy, its copied text, shorter, longer, with other
// separators), F2 and double clicks, Delete on the cell, Enter and Escape.
//
// After every step, once the input is handled (the thread idle: inside the
// grid's editing loop the application's idle processing, which the
// toolkit's switch runs there, gives the next step), the test checks:
//   - the editor is open exactly when the model edits, over B2, and holds
//     the model's text and selection;
//   - B2 holds the model's value (its type and value as a formula reads
//     it), shows that value's text, and its shown text typed into a cell
//     never used would hold the same; a formula shows what the same formula
//     shows in a cell never used; while an edit is open B2 is as before it;
//   - B2's readers read it; every other cell is as the case found it, and a
//     cell never used stays unstored (an edit cancelled stores nothing);
//   - a refused input (Tab in the editor) changed nothing;
//   - the editor opened on the cell's own text holds a text that reads back
//     as the value, so an edit opened and closed without a change (F2 or a
//     double click, then Enter) leaves every kind of value as it was, also
//     a number of more digits than the 15 shown.
// A failure prints the seed, the old value, the steps and the step that
// failed, then the steps reduced to those the failure still needs.
//
//   toolkit_formula_typing_fuzz.exe [--cases=N] [--seed=S] [--verbose]
// (--verbose: each step, what followed it and how long it took)
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/formula/typed_value_model.h"
#include "tests/toolkit/formula/user_input.h"
#include "toolkit/base/idle_updates.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/data_provider_sparse.h"

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using typed_model::Kind;
using typed_model::TextField;
using typed_model::Value;

int g_nCases = 100;
unsigned g_nSeed = 20261217;
bool g_bVerbose = false;

// Where the time goes, per action (milliseconds, count), and the checks.
DWORD g_arrStepTime[20] = {}, g_arrStepCount[20] = {}, g_dwCheckTime = 0, g_dwSetUpTime = 0;

// The idle step of the running pass: called whenever the thread has nothing
// to do, also inside the grid's editing loop.
std::function<void()> g_fnIdleStep;

class CTypingFuzzApp : public CWinApp
{
public:
    CTypingFuzzApp() : CWinApp("toolkit_formula_typing_fuzz") {}
    BOOL OnIdle(LONG lCount) override
    {
        if (lCount == 0 && g_fnIdleStep)
            g_fnIdleStep();
        return CWinApp::OnIdle(lCount);
    }
};

CTypingFuzzApp theTypingFuzzApp;

// ---- the input -----------------------------------------------------------------------

enum class Action
{
    Char,        // a character typed (on the cell it opens the editor)
    F2,          // the editor opened on the cell's text
    DoubleClick, // the same by the mouse
    ClearCell,   // Delete on the cell
    CopyCell,    // Ctrl+C on the cell
    PasteOnCell, // Ctrl+V on the cell: a text, or the cell's own copy
    Backspace,
    Delete,
    Home,
    End,
    Left,
    Right,
    Undo, // Ctrl+Z in the editor
    PasteInEditor,
    Tab,
    Enter,
    Escape,
};

struct Step
{
    Action action;
    std::string strText; // the character, or the text put on the clipboard
    bool bShift = false;
    bool bOwnCopy = false; // pasted on the cell: the cell's own copy, not a text
};

const char* ActionName(Action action)
{
    static const char* const kNames[] = {"type",
                                         "F2",
                                         "double click",
                                         "Delete on the cell",
                                         "Ctrl+C on the cell",
                                         "Ctrl+V on the cell",
                                         "Backspace",
                                         "Delete",
                                         "Home",
                                         "End",
                                         "Left",
                                         "Right",
                                         "Ctrl+Z",
                                         "Ctrl+V in the editor",
                                         "Tab",
                                         "Enter",
                                         "Escape"};
    return kNames[int(action)];
}

std::string Quoted(const std::string& str)
{
    std::string strOut = "\"";
    for (const char ch : str)
    {
        if (ch == '\r')
            strOut += "\\r";
        else if (ch == '\n')
            strOut += "\\n";
        else if (ch == '\t')
            strOut += "\\t";
        else
            strOut += ch;
    }
    return strOut + "\"";
}

std::string Describe(const Step& step)
{
    std::string str = std::string(step.bShift ? "Shift+" : "") + ActionName(step.action);
    if (step.bOwnCopy)
        str += " (its own copy)";
    else if (step.action == Action::Char || step.action == Action::PasteInEditor || step.action == Action::PasteOnCell)
        str += " " + Quoted(step.strText);
    return str;
}

void SendKey(WORD vk, bool bShift = false, bool bControl = false)
{
    std::vector<WORD> mods;
    if (bShift)
        mods.push_back(VK_SHIFT);
    if (bControl)
        mods.push_back(VK_CONTROL);
    for (WORD m : mods)
        test_support::KeyEvent(m, false);
    test_support::KeyEvent(vk, false);
    test_support::KeyEvent(vk, true);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        test_support::KeyEvent(*it, true);
}

std::string ClipboardText()
{
    std::string str;
    if (!::OpenClipboard(nullptr))
        return str;
    if (HANDLE h = ::GetClipboardData(CF_TEXT))
    {
        str = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return str;
}

// ---- the sheet -----------------------------------------------------------------------

// B2 is the target; D1 and D2 read it; D4 computes a formula of B2's in a
// cell never used; the others hold what the case starts with.
const CPoint kTarget(1, 1), kReader(3, 0), kNumberReader(3, 1), kScratch(3, 3);
const int kColumns = 4, kRows = 4;

struct OldValue
{
    const char* pszName;
    Value value;
};

Value MakeValue(Kind kind, double d, const char* psz = "")
{
    Value value;
    value.kind = kind;
    value.dNumber = d;
    value.strText = psz;
    return value;
}

const OldValue kOldValues[] = {
    {"never used", MakeValue(Kind::Blank, 0)},
    {"a number", MakeValue(Kind::Number, 7)},
    {"a negative fraction", MakeValue(Kind::Number, -1234.5)},
    {"TRUE", MakeValue(Kind::Boolean, 1)},
    {"FALSE", MakeValue(Kind::Boolean, 0)},
    {"a date", MakeValue(Kind::Date, 43832)},
    {"a time", MakeValue(Kind::Date, 0.5208333333333334)},
    {"a date with a time", MakeValue(Kind::Date, 43832.75)},
    // More digits than the 15 shown: the editor's text must still read back
    // as the number.
    {"a number of 18 digits", MakeValue(Kind::Number, 123456789012345678.0)},
    {"a fraction of 17 digits", MakeValue(Kind::Number, 0.12345678901234567)},
    {"a text", MakeValue(Kind::Text, 0, "abc")},
    {"a text like a number", MakeValue(Kind::Text, 0, "1,2")},
    {"a formula", MakeValue(Kind::Formula, 0, "=1+1")},
    {"a formula giving TRUE", MakeValue(Kind::Formula, 0, "=1=1")},
    {"a formula reading a cell", MakeValue(Kind::Formula, 0, "=A1*2")},
    {"a failing formula", MakeValue(Kind::Formula, 0, "=1/0")},
};

// What a cell holds, read back as the model writes it.
Value HeldValue(CExtFormulaGridWnd& grid, CPoint pt, bool* pStored = nullptr)
{
    CExtFormulaGridCell* pCell =
        DYNAMIC_DOWNCAST(CExtFormulaGridCell, grid.GetCell(pt.x, pt.y, 0, 0, nullptr, false, false));
    if (pStored != nullptr)
        *pStored = pCell != nullptr;
    Value value;
    if (pCell == nullptr || pCell->IsEmptyCell())
        return value;
    if (pCell->HasFormula())
        return MakeValue(Kind::Formula, 0, pCell->GetFormulaText());
    VARIANT var;
    ::VariantInit(&var);
    pCell->GetVariant(var);
    switch (var.vt)
    {
    case VT_R8:
        value = MakeValue(Kind::Number, var.dblVal);
        break;
    case VT_BOOL:
        value = MakeValue(Kind::Boolean, var.boolVal != 0 ? 1 : 0);
        break;
    case VT_DATE:
        value = MakeValue(Kind::Date, var.date);
        break;
    case VT_BSTR:
    {
        CString strText;
        pCell->GetText(strText);
        value = MakeValue(Kind::Text, 0, strText);
        break;
    }
    default:
        value = MakeValue(Kind::Text, 0, ("(type " + std::to_string(var.vt) + ")").c_str());
        break;
    }
    ::VariantClear(&var);
    return value;
}

std::string ShownText(CExtFormulaGridWnd& grid, CPoint pt)
{
    CExtGridCell* pCell = grid.GetCell(pt.x, pt.y, 0, 0, nullptr, false, false);
    CString strText;
    if (pCell != nullptr)
        pCell->GetText(strText);
    return std::string(LPCTSTR(strText));
}

// The text a value of the model shows: the platform's text of a number or
// a date, TRUE or FALSE, the text itself.
std::string ShownOf(const Value& value)
{
    switch (value.kind)
    {
    case Kind::Blank:
        return "";
    case Kind::Boolean:
        return value.dNumber != 0 ? "TRUE" : "FALSE";
    case Kind::Text:
        return value.strText;
    case Kind::Number:
    case Kind::Date:
    {
        VARIANT var, varText;
        ::VariantInit(&var);
        ::VariantInit(&varText);
        var.vt = value.kind == Kind::Number ? VT_R8 : VT_DATE;
        var.dblVal = value.dNumber;
        std::string str;
        if (SUCCEEDED(::VariantChangeType(&varText, &var, 0, VT_BSTR)))
        {
            char sz[256] = "";
            ::WideCharToMultiByte(CP_ACP, 0, varText.bstrVal, -1, sz, int(sizeof sz), nullptr, nullptr);
            str = sz;
        }
        ::VariantClear(&varText);
        return str;
    }
    case Kind::Formula:
        break;
    }
    return "";
}

// The number rounded to 15 significant digits, as a C text.
std::string FifteenDigits(double d)
{
    char sz[40] = {};
    std::snprintf(sz, sizeof sz, "%.15g", d);
    return sz;
}

// ---- one pass ------------------------------------------------------------------------

class TypingFuzz
{
public:
    explicit TypingFuzz(CExtFormulaGridWnd& grid) : m_grid(grid) {}

    // Runs the case of the seed, with the steps given (a replay) or
    // generated; false on a failure, described by Failure().
    bool RunCase(unsigned nSeed, const std::vector<Step>* pReplay)
    {
        m_rng.seed(nSeed);
        m_nOld = int(m_rng() % (sizeof(kOldValues) / sizeof(kOldValues[0])));
        m_pReplay = pReplay;
        m_nReplayAt = 0;
        m_nStepsLeft = 3 + int(m_rng() % 10);
        m_vecDone.clear();
        m_strFailure.clear();
        m_bCaseOver = false;
        const DWORD dwSetUp = ::GetTickCount();
        SetUpSheet();
        g_dwSetUpTime += ::GetTickCount() - dwSetUp;
        if (!m_strFailure.empty())
            return false;
        g_fnIdleStep = [this] { OnIdle(); };
        // A far watchdog: a case takes well under a second.
        m_dwCaseStart = ::GetTickCount();
        s_pRunning = this;
        const UINT_PTR nWatchdog = ::SetTimer(nullptr, 0, 1000, &WatchdogTick);
        // The thread's own loop; the editing loop runs inside a dispatch.
        while (!m_bCaseOver)
        {
            MSG msg;
            if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            {
                if (msg.message == WM_QUIT)
                    break;
                AfxPumpMessage();
                continue;
            }
            OnIdle();
        }
        ::KillTimer(nullptr, nWatchdog);
        s_pRunning = nullptr;
        g_fnIdleStep = nullptr;
        if (m_grid.GetActiveEditorHwnd() != nullptr)
            ::SendMessage(m_grid.GetActiveEditorHwnd(), WM_CANCELMODE, 0, 0);
        test_support::PumpPending();
        return m_strFailure.empty();
    }

    static void CALLBACK WatchdogTick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_pRunning == nullptr || ::GetTickCount() - s_pRunning->m_dwCaseStart < 60000)
            return;
        s_pRunning->Fail("the case did not end within 60 s");
        s_pRunning->EndCase();
    }

    const std::vector<Step>& Done() const { return m_vecDone; }
    const std::string& Failure() const { return m_strFailure; }
    const char* OldName() const { return kOldValues[m_nOld].pszName; }

private:
    // The sheet around B2, made once: what the cases must leave as it is.
    void SetUpNeighbours()
    {
        for (int nRow = 0; nRow < kRows; ++nRow)
            for (int nColumn = 0; nColumn < kColumns; ++nColumn)
                m_grid.AssignCells(nColumn, nRow, nullptr, 1, 1, 0, 0, false);
        MakeCell(0, 0)->AssignDouble(5);
        MakeCell(2, 0)->AssignString("abc");
        MakeCell(2, 2)->AssignBool(true);
        m_grid.SetCellFormulaText(0, 2, "=A1*2");
        m_grid.SetCellFormulaText(kReader.x, kReader.y, "=B2");
        m_grid.SetCellFormulaText(kNumberReader.x, kNumberReader.y, "=ISNUMBER(B2)");
        m_vecOthers.clear();
        for (int nRow = 0; nRow < kRows; ++nRow)
            for (int nColumn = 0; nColumn < kColumns; ++nColumn)
            {
                const CPoint pt(nColumn, nRow);
                if (pt != kTarget && pt != kReader && pt != kNumberReader && pt != kScratch)
                {
                    bool bStored = false;
                    const Value value = HeldValue(m_grid, pt, &bStored);
                    m_vecOthers.push_back({pt, bStored, ShownText(m_grid, pt), value});
                }
            }
    }

    CExtFormulaGridCell* MakeCell(int nColumn, int nRow)
    {
        return DYNAMIC_DOWNCAST(CExtFormulaGridCell,
                                m_grid.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell)));
    }

    // B2 with the case's old value, set as a program sets it, and its
    // readers computed.
    void SetUpSheet()
    {
        if (m_vecOthers.empty())
            SetUpNeighbours();
        m_grid.SetCellFormulaText(kTarget.x, kTarget.y, "");
        m_grid.AssignCells(kTarget.x, kTarget.y, nullptr, 1, 1, 0, 0, false);
        const Value& old = kOldValues[m_nOld].value;
        m_cell = old;
        switch (old.kind)
        {
        case Kind::Blank:
            break;
        case Kind::Number:
            MakeCell(kTarget.x, kTarget.y)->AssignDouble(old.dNumber);
            break;
        case Kind::Boolean:
            MakeCell(kTarget.x, kTarget.y)->AssignBool(old.dNumber != 0);
            break;
        case Kind::Date:
            MakeCell(kTarget.x, kTarget.y)->AssignDouble(old.dNumber, VT_DATE);
            break;
        case Kind::Text:
            MakeCell(kTarget.x, kTarget.y)->AssignString(old.strText.c_str());
            break;
        case Kind::Formula:
            m_grid.SetCellFormulaText(kTarget.x, kTarget.y, old.strText.c_str());
            break;
        }
        m_grid.RecalcDependents(kTarget.x, kTarget.y, true);
        m_bEditing = false;
        m_bHasCopy = false;
        m_grid.SetFocus();
        FocusTarget();
        Check("the case's set-up");
    }

    void FocusTarget()
    {
        if (m_grid.GetFocusCell() != kTarget)
            m_grid.SetFocusCell(kTarget);
        m_grid.SelectRange(CRect(kTarget, kTarget), true, false, false);
    }

    // ---- the next step --------------------------------------------------------------

    std::string RandomText()
    {
        static const char kAlphabet[] = "0123456789012345.,.,//::--++  eExX=\xB9\xB2\xB3";
        std::string str;
        for (int n = 1 + int(m_rng() % 6); n > 0; --n)
            str += kAlphabet[m_rng() % (sizeof(kAlphabet) - 1)];
        return str;
    }

    // A text the user may paste: the cell's copied text, shorter, longer,
    // with other separators, a value of another kind, or made up.
    std::string PasteText()
    {
        std::string strCopied = m_strCopiedText;
        while (!strCopied.empty() && (strCopied.back() == '\n' || strCopied.back() == '\r'))
            strCopied.pop_back();
        static const char* const kValues[] = {"12",   "0.5",      "-2",   "12:30", "1/2/2020", "1/2/2020 12:30",
                                              "TRUE", "false",    "-",    "+",     "1,234.5",  "1,2",
                                              "1²3",  "31/02/26", "=1+2", "=1=1",  " 7 ",      "abc"};
        switch (m_rng() % 6)
        {
        case 0:
            return strCopied;
        case 1:
            return strCopied.substr(0, strCopied.empty() ? 0 : strCopied.size() - 1);
        case 2:
            return strCopied + RandomText().substr(0, 1);
        case 3:
            for (char& ch : strCopied)
                ch = ch == '.' ? ',' : ch == ',' ? '.' : ch == '/' ? '-' : ch == ':' ? '.' : ch;
            return strCopied;
        case 4:
            return kValues[m_rng() % (sizeof(kValues) / sizeof(kValues[0]))];
        default:
            return RandomText();
        }
    }

    Step NextGenerated()
    {
        Step step{Action::Char, ""};
        const unsigned n = m_rng() % 100;
        if (m_nStepsLeft <= 0)
        {
            step.action = m_bEditing ? (n < 70 ? Action::Enter : Action::Escape) : Action::Escape;
            return step;
        }
        if (!m_bEditing)
        {
            if (n < 40)
                step.strText = RandomText().substr(0, 1);
            else if (n < 55)
                step.action = Action::F2;
            else if (n < 63)
                step.action = Action::DoubleClick;
            else if (n < 68)
                step.action = Action::ClearCell;
            else if (n < 78)
                step.action = Action::CopyCell;
            else
            {
                step.action = Action::PasteOnCell;
                step.bOwnCopy = m_bHasCopy && m_rng() % 3 == 0;
                if (!step.bOwnCopy)
                    step.strText = PasteText();
            }
            return step;
        }
        if (n < 45)
            step.strText = RandomText().substr(0, 1);
        else if (n < 53)
            step.action = Action::Backspace;
        else if (n < 59)
            step.action = Action::Delete;
        else if (n < 79)
        {
            static const Action kMoves[] = {Action::Home, Action::End, Action::Left, Action::Right};
            step.action = kMoves[m_rng() % 4];
            step.bShift = m_rng() % 2 == 0;
        }
        else if (n < 84)
            step.action = Action::Undo;
        else if (n < 92)
        {
            step.action = Action::PasteInEditor;
            step.strText = PasteText();
        }
        else if (n < 94)
            step.action = Action::Tab;
        else if (n < 98)
            step.action = Action::Enter;
        else
            step.action = Action::Escape;
        return step;
    }

    // Whether the step can be given now: on the cell or in the editor, and
    // no Left or Right that would leave the editor for the next cell (the
    // sheet's arrows at the text's ends).
    bool Applicable(const Step& step) const
    {
        switch (step.action)
        {
        case Action::PasteOnCell:
            return !m_bEditing && (!step.bOwnCopy || m_bHasCopy);
        case Action::CopyCell:
            // A blank cell copies nothing (the clipboard keeps what it had).
            return !m_bEditing && m_cell.kind != Kind::Blank;
        case Action::F2:
        case Action::DoubleClick:
        case Action::ClearCell:
            return !m_bEditing;
        case Action::Char:
            return true;
        // Nor Left or Right from a selection past the text's end, nor Right
        // with or without Shift from a caret at the end: one platform's rich
        // edit moves the caret onto the line's end mark there (without Shift
        // it moves the caret end of a selection one step), where the next
        // character typed is lost.
        case Action::Left:
            return m_bEditing && !m_bAdoptSelection &&
                   (step.bShift || m_field.nAnchor != m_field.nCaret || m_field.nCaret > 0);
        case Action::Right:
            return m_bEditing && !m_bAdoptSelection && m_field.nCaret < m_field.strText.size();
        case Action::Backspace:
            // Nor Backspace from a caret the editor put on that mark (a
            // double click past the text): the platform's rich edit deletes
            // nothing there.
            return m_bEditing && !(m_bAdoptSelection && m_field.nAnchor == m_field.nCaret);
        case Action::Enter:
        case Action::Escape:
            return true;
        default:
            return m_bEditing;
        }
    }

    void OnIdle()
    {
        if (m_bCaseOver || m_bInIdle)
            return;
        m_bInIdle = true;
        if (m_bStepGiven)
        {
            m_bStepGiven = false;
            const DWORD dwHandled = ::GetTickCount();
            g_arrStepTime[int(m_vecDone.back().action)] += dwHandled - m_dwStepGiven;
            g_arrStepCount[int(m_vecDone.back().action)]++;
            Check(Describe(m_vecDone.back()));
            g_dwCheckTime += ::GetTickCount() - dwHandled;
        }
        if (!m_strFailure.empty() || !GiveNextStep())
            EndCase();
        m_bInIdle = false;
    }

    // The case ends; an editor left open is cancelled, so that the editing
    // loop ends too.
    void EndCase()
    {
        m_bCaseOver = true;
        if (HWND hWndEditor = m_grid.GetActiveEditorHwnd())
            ::PostMessage(hWndEditor, WM_CANCELMODE, 0, 0);
    }

    bool GiveNextStep()
    {
        Step step{Action::Escape, ""};
        for (;;)
        {
            if (m_pReplay != nullptr)
            {
                if (m_nReplayAt >= m_pReplay->size())
                {
                    if (!m_bEditing)
                        return false;
                    step = Step{Action::Escape, ""};
                    break;
                }
                step = (*m_pReplay)[m_nReplayAt++];
            }
            else
            {
                if (m_nStepsLeft <= 0 && !m_bEditing && !m_vecDone.empty())
                    return false;
                step = NextGenerated();
                --m_nStepsLeft;
            }
            if (Applicable(step))
                break;
        }
        m_vecDone.push_back(step);
        if (g_bVerbose)
            std::printf("  %s\n", Describe(step).c_str());
        m_bStepGiven = true;
        m_dwStepGiven = ::GetTickCount();
        Give(step);
        return true;
    }

    // Gives the step to the sheet and moves the model along.
    void Give(const Step& step)
    {
        const locale_t& locale = m_locale;
        if (!m_bEditing)
            FocusTarget();
        switch (step.action)
        {
        case Action::Char:
            if (!m_bEditing)
                BeginEdit(false, step.strText);
            else
                m_field.Insert(step.strText);
            formula_test::TypeCharacter(step.strText[0]);
            break;
        case Action::F2:
            BeginEdit(true, "");
            SendKey(VK_F2);
            break;
        case Action::DoubleClick:
        {
            BeginEdit(true, "");
            // At one of two points of B2 in turn, so that its first press
            // never makes a double click with the last press of the one
            // before, however soon it comes.
            CRect rcB2;
            m_grid.GetCellRect(kTarget.x, kTarget.y, 0, 0, nullptr, &rcB2);
            CPoint pt(rcB2.CenterPoint().x + (m_bClickRight ? 8 : -8), rcB2.CenterPoint().y);
            m_bClickRight = !m_bClickRight;
            m_grid.ClientToScreen(&pt);
            test_support::MouseMoveTo(pt);
            for (int i = 0; i < 2; ++i)
            {
                test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
                test_support::MouseButton(MOUSEEVENTF_LEFTUP);
            }
            break;
        }
        case Action::ClearCell:
            m_cell = Value();
            SendKey(VK_DELETE);
            break;
        case Action::CopyCell:
            m_bHasCopy = true;
            m_copy = m_cell;
            m_bCopyAwaited = true;
            SendKey('C', false, true);
            break;
        case Action::PasteOnCell:
            if (step.bOwnCopy)
                m_cell = m_copy;
            else
            {
                formula_test::PutTextOnClipboard(step.strText);
                m_bHasCopy = false;
                m_strCopiedText.clear();
                // The grid takes the blanks around a pasted field away; an
                // empty text pastes nothing.
                const size_t nFirst = step.strText.find_first_not_of(" \t\r\n");
                if (nFirst == std::string::npos && !step.strText.empty())
                    m_cell = Value();
                else if (nFirst != std::string::npos)
                    m_cell = typed_model::Entered(
                        step.strText.substr(nFirst, step.strText.find_last_not_of(" \t\r\n") - nFirst + 1), locale);
            }
            SendKey('V', false, true);
            break;
        case Action::Backspace:
            m_field.Backspace();
            SendKey(VK_BACK);
            break;
        case Action::Delete:
            m_field.Delete();
            SendKey(VK_DELETE);
            break;
        case Action::Home:
            m_field.Home(step.bShift);
            SendKey(VK_HOME, step.bShift);
            break;
        case Action::End:
            m_field.End(step.bShift);
            SendKey(VK_END, step.bShift);
            break;
        case Action::Left:
        case Action::Right:
            // Where a selection ends without Shift is the platform's (one
            // rich edit collapses it to its near edge, another moves its
            // caret end one step): taken as it comes.
            m_bAdoptSelection = !step.bShift && m_field.nAnchor != m_field.nCaret;
            if (step.action == Action::Left)
                m_field.Left(step.bShift);
            else
                m_field.Right(step.bShift);
            SendKey(step.action == Action::Left ? VK_LEFT : VK_RIGHT, step.bShift);
            break;
        case Action::Undo:
            m_bAdoptField = true;
            SendKey('Z', false, true);
            break;
        case Action::PasteInEditor:
            formula_test::PutTextOnClipboard(step.strText);
            m_bHasCopy = false;
            m_field.Insert(step.strText);
            SendKey('V', false, true);
            break;
        case Action::Tab:
            SendKey(VK_TAB);
            break;
        case Action::Enter:
            if (m_bEditing)
            {
                m_bEditing = false;
                m_cell = typed_model::Entered(m_field.strText, locale);
            }
            SendKey(VK_RETURN);
            break;
        case Action::Escape:
            m_bEditing = false;
            SendKey(VK_ESCAPE);
            break;
        }
    }

    void BeginEdit(bool bOwnText, const std::string& strTyped)
    {
        m_bEditing = true;
        m_cellBeforeEdit = m_cell;
        HeldValue(m_grid, kTarget, &m_bStoredBeforeEdit);
        m_vecTexts.clear();
        const std::string strOwn = m_cell.kind == Kind::Formula ? m_cell.strText : ShownOf(m_cell);
        m_vecTexts.push_back(strOwn);
        if (bOwnText)
        {
            m_field.SetText(strOwn, 0, strOwn.size());
            m_bAdoptSelection = true;
            // A number whose shown text is another number: the editor may
            // give any text that reads back as the value (checked when it
            // opens), so that F2 then Enter changes nothing.
            m_bAdoptOwnText = m_cell.kind != Kind::Formula && typed_model::Entered(strOwn, m_locale) != m_cell;
        }
        else
            m_field.SetText(strTyped, 1, 1);
    }

    // ---- the checks ----------------------------------------------------------------

    void Fail(const std::string& strWhat)
    {
        if (m_strFailure.empty())
            m_strFailure = strWhat;
    }

    void Check(const std::string& strAfter)
    {
        std::ostringstream out;
        const HWND hWndEditor = m_grid.GetActiveEditorHwnd();
        if ((hWndEditor != nullptr) != m_bEditing)
            out << "the editor is " << (hWndEditor != nullptr ? "open" : "closed") << ", the model "
                << (m_bEditing ? "edits" : "does not edit") << "\n";
        else if (m_bEditing)
        {
            if (m_grid.GetEditedCell() != kTarget)
                out << "the editor edits (" << m_grid.GetEditedCell().x << ", " << m_grid.GetEditedCell().y
                    << "), not B2\n";
            const int nLength = ::GetWindowTextLengthA(hWndEditor);
            std::string strText(size_t(nLength) + 1, '\0');
            ::GetWindowTextA(hWndEditor, &strText[0], nLength + 1);
            strText.resize(size_t(nLength));
            CHARRANGE cr = {0, 0};
            ::SendMessage(hWndEditor, EM_EXGETSEL, 0, LPARAM(&cr));
            const bool bFormula = strText.find_first_not_of(" \t") != std::string::npos &&
                                  strText[strText.find_first_not_of(" \t")] == '=';
            if (m_bAdoptOwnText)
            {
                m_bAdoptOwnText = false;
                const Value read = typed_model::Entered(strText, m_locale);
                if (read != m_cellBeforeEdit)
                    out << "the editor opened on " << typed_model::Describe(m_cellBeforeEdit) << " with "
                        << Quoted(strText) << ", which reads as " << typed_model::Describe(read) << "\n";
                m_field.SetText(strText, size_t(cr.cpMin), size_t(cr.cpMax));
                m_vecTexts.front() = strText;
            }
            else if (m_bAdoptField)
            {
                // Undo: back to a text this edit had.
                bool bHad = false;
                for (const std::string& str : m_vecTexts)
                    bHad = bHad || ::lstrcmpiA(str.c_str(), strText.c_str()) == 0;
                // The editor's own text of the value, whichever text that
                // reads back as it.
                bHad = bHad || (m_cellBeforeEdit.kind != Kind::Formula && m_cellBeforeEdit.kind != Kind::Blank &&
                                typed_model::Entered(strText, m_locale) == m_cellBeforeEdit);
                if (!bHad && strText != m_field.strText)
                    out << "Ctrl+Z gave " << Quoted(strText) << ", no text this edit had\n";
                m_field.SetText(strText, size_t(cr.cpMin), size_t(cr.cpMax));
            }
            else if (strText != m_field.strText &&
                     !(bFormula && ::lstrcmpiA(strText.c_str(), m_field.strText.c_str()) == 0))
                out << "the editor holds " << Quoted(strText) << ", the model " << Quoted(m_field.strText) << "\n";
            else
                m_field.strText = strText;
            if (g_bVerbose)
                std::printf("    editor %s %ld-%ld (%.1f ms)\n", Quoted(strText).c_str(), long(cr.cpMin),
                            long(cr.cpMax), double(::GetTickCount() - m_dwStepGiven));
            // A selection the editor made itself (all its text, and the
            // platform's rich edit takes the line's end mark with it) is
            // taken as it is, within the text.
            if (m_bAdoptSelection || m_bAdoptField)
            {
                const size_t nLength = m_field.strText.size();
                m_field.SetText(m_field.strText, std::min(size_t(cr.cpMin), nLength),
                                std::min(size_t(cr.cpMax), nLength));
                m_bAdoptSelection = size_t(cr.cpMax) > nLength;
            }
            else if (size_t(cr.cpMin) != m_field.SelBegin() || size_t(cr.cpMax) != m_field.SelEnd())
                out << "the selection is " << cr.cpMin << "-" << cr.cpMax << ", the model's " << m_field.SelBegin()
                    << "-" << m_field.SelEnd() << "\n";
            m_bAdoptField = false;
            if (m_vecTexts.back() != m_field.strText)
                m_vecTexts.push_back(m_field.strText);
            // Nothing is stored while the edit is open.
            bool bStored = false;
            const Value held = HeldValue(m_grid, kTarget, &bStored);
            if (held != m_cellBeforeEdit && !(m_cellBeforeEdit.kind == Kind::Blank && held.kind == Kind::Blank))
                out << "while editing B2 holds " << typed_model::Describe(held) << ", before the edit "
                    << typed_model::Describe(m_cellBeforeEdit) << "\n";
        }
        else
        {
            CheckTarget(out);
            if (g_bVerbose)
                std::printf("    B2 %s %s (%.1f ms)\n", typed_model::Describe(HeldValue(m_grid, kTarget)).c_str(),
                            Quoted(ShownText(m_grid, kTarget)).c_str(), double(::GetTickCount() - m_dwStepGiven));
        }
        if (m_bCopyAwaited)
        {
            m_bCopyAwaited = false;
            m_strCopiedText = ClipboardText();
            if (m_strCopiedText != ShownText(m_grid, kTarget) + "\r\n")
                out << "Ctrl+C copied " << Quoted(m_strCopiedText) << ", B2 shows "
                    << Quoted(ShownText(m_grid, kTarget)) << "\n";
        }
        for (const Other& other : m_vecOthers)
        {
            bool bStored = false;
            const Value held = HeldValue(m_grid, other.pt, &bStored);
            if (bStored != other.bStored || held != other.value || ShownText(m_grid, other.pt) != other.strShown)
                out << "cell (" << other.pt.x << ", " << other.pt.y << ") changed: " << typed_model::Describe(held)
                    << " " << Quoted(ShownText(m_grid, other.pt)) << (bStored ? ", stored" : ", not stored") << ", was "
                    << typed_model::Describe(other.value) << " " << Quoted(other.strShown) << "\n";
        }
        if (!out.str().empty())
            Fail("after " + strAfter + ":\n" + out.str());
    }

    void CheckTarget(std::ostringstream& out)
    {
        bool bStored = false;
        const Value held = HeldValue(m_grid, kTarget, &bStored);
        const std::string strShown = ShownText(m_grid, kTarget);
        const std::string strRead = ShownText(m_grid, kReader);
        if (m_cell.kind == Kind::Formula)
        {
            // As entered, or closed by the ")" that makes it parse; it shows
            // what the same formula shows in a cell never used.
            if (held.kind != Kind::Formula || (held.strText != m_cell.strText && held.strText != m_cell.strText + ")" &&
                                               ::lstrcmpiA(held.strText.c_str(), m_cell.strText.c_str()) != 0))
                out << "B2 holds " << typed_model::Describe(held) << ", the model " << typed_model::Describe(m_cell)
                    << "\n";
            else
            {
                m_cell.strText = held.strText;
                m_grid.SetCellFormulaText(kScratch.x, kScratch.y, held.strText.c_str());
                const std::string strScratch = ShownText(m_grid, kScratch);
                m_grid.SetCellFormulaText(kScratch.x, kScratch.y, "");
                m_grid.AssignCells(kScratch.x, kScratch.y, nullptr, 1, 1, 0, 0, false);
                if (strShown != strScratch)
                    out << "B2's formula " << Quoted(held.strText) << " shows " << Quoted(strShown)
                        << ", in a cell never used " << Quoted(strScratch) << "\n";
                if (strShown.compare(0, 6, "Error:") != 0 && strRead != strShown)
                    out << "D1 (=B2) reads " << Quoted(strRead) << ", B2 shows " << Quoted(strShown) << "\n";
            }
            return;
        }
        if (held != m_cell)
        {
            out << "B2 holds " << typed_model::Describe(held) << ", the model " << typed_model::Describe(m_cell)
                << "\n";
            return;
        }
        if (m_cell.kind == Kind::Blank)
        {
            if (bStored && !m_bStoredBeforeEdit && m_vecDone.back().action == Action::Escape)
                out << "the edit was cancelled, but B2, never used, is stored now\n";
            if (strRead != "0")
                out << "D1 (=B2) reads " << Quoted(strRead) << " of a blank\n";
            return;
        }
        if (strShown != ShownOf(m_cell))
            out << "B2 shows " << Quoted(strShown) << ", its value's text is " << Quoted(ShownOf(m_cell)) << "\n";
        const Value retyped = typed_model::Entered(strShown, m_locale);
        // A number of more than 15 digits shows 15 of them.
        const bool bMoreDigits = m_cell.kind == Kind::Number && retyped.kind == Kind::Number &&
                                 std::strtod(FifteenDigits(m_cell.dNumber).c_str(), nullptr) == retyped.dNumber;
        if (retyped != m_cell && !bMoreDigits)
            out << "B2 shows " << Quoted(strShown) << ", which typed would hold " << typed_model::Describe(retyped)
                << ", not " << typed_model::Describe(m_cell) << "\n";
        if (strRead != strShown)
            out << "D1 (=B2) reads " << Quoted(strRead) << ", B2 shows " << Quoted(strShown) << "\n";
        const std::string strIsNumber = ShownText(m_grid, kNumberReader);
        const bool bNumber = m_cell.kind == Kind::Number || m_cell.kind == Kind::Date;
        if (strIsNumber != (bNumber ? "TRUE" : "FALSE"))
            out << "D2 (=ISNUMBER(B2)) reads " << Quoted(strIsNumber) << " of " << typed_model::Describe(m_cell)
                << "\n";
    }

    using locale_t = typed_model::Locale;
    struct Other
    {
        CPoint pt;
        bool bStored;
        std::string strShown;
        Value value;
    };

    CExtFormulaGridWnd& m_grid;
    const locale_t m_locale = typed_model::UserLocale();
    static TypingFuzz* s_pRunning;
    DWORD m_dwCaseStart = 0, m_dwStepGiven = 0;
    std::mt19937 m_rng;
    int m_nOld = 0;
    const std::vector<Step>* m_pReplay = nullptr;
    size_t m_nReplayAt = 0;
    int m_nStepsLeft = 0;
    std::vector<Step> m_vecDone;
    std::string m_strFailure;
    bool m_bCaseOver = false, m_bInIdle = false, m_bStepGiven = false;
    // The model: B2's value, the edit's field, the texts it had, the copy.
    Value m_cell, m_cellBeforeEdit, m_copy;
    bool m_bEditing = false, m_bStoredBeforeEdit = false;
    TextField m_field;
    std::vector<std::string> m_vecTexts;
    bool m_bAdoptSelection = false, m_bAdoptField = false, m_bAdoptOwnText = false;
    bool m_bHasCopy = false, m_bCopyAwaited = false;
    bool m_bClickRight = false;
    std::string m_strCopiedText;
    std::vector<Other> m_vecOthers;
};

TypingFuzz* TypingFuzz::s_pRunning = nullptr;

std::string DescribeSteps(const std::vector<Step>& vecSteps)
{
    std::string str;
    for (size_t i = 0; i < vecSteps.size(); ++i)
        str += "  " + std::to_string(i + 1) + ". " + Describe(vecSteps[i]) + "\n";
    return str;
}

class FormulaTypingFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        // Room for the sheet's cells: the less there is to paint, the more
        // cases a second.
        m_pParent = new test_support::TestWindow(230, 70);
        m_pGrid = new CExtFormulaGridWnd;
        ASSERT_TRUE(m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(0, 0, 230, 70), 1, 0, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(m_pGrid->InitSpreadsheet(kColumns, kRows));
        // No function list: the keys go to the text, never to a list.
        m_pGrid->ModifyFormulaStyle(0, CExtFormulaGridWnd::FGS_LIST_FUNCTIONS | CExtFormulaGridWnd::FGS_LIST_NAMES,
                                    false);
        m_pParent->ShowAndPaint();
        m_pGrid->SetFocus();
        CRect rcB2;
        ASSERT_TRUE(m_pGrid->GetCellRect(kTarget.x, kTarget.y, 0, 0, nullptr, &rcB2));
        test_support::MoveToClient(m_pGrid->m_hWnd, rcB2.CenterPoint());
        EnableIdleUpdates(true);
    }
    void TearDown() override
    {
        EnableIdleUpdates(false);
        m_pGrid->DestroyWindow();
        delete m_pGrid;
        delete m_pParent;
        test_support::PumpPending();
    }

    test_support::TestWindow* m_pParent = nullptr;
    CExtFormulaGridWnd* m_pGrid = nullptr;
};

// Runs the cases of the seeds from nFirstSeed; at the first failure
// reports it, then the steps reduced, and ends.
void RunPass(CExtFormulaGridWnd& grid, unsigned nFirstSeed, int nCases)
{
    TypingFuzz fuzz(grid);
    const DWORD dwStart = ::GetTickCount();
    std::fill(std::begin(g_arrStepTime), std::end(g_arrStepTime), 0);
    std::fill(std::begin(g_arrStepCount), std::end(g_arrStepCount), 0);
    g_dwCheckTime = g_dwSetUpTime = 0;
    for (int nCase = 0; nCase < nCases; ++nCase)
    {
        const unsigned nSeed = nFirstSeed + unsigned(nCase);
        if (g_bVerbose)
            std::printf("case %d, seed %u\n", nCase, nSeed);
        if (fuzz.RunCase(nSeed, nullptr))
            continue;
        const std::string strFailure = fuzz.Failure();
        std::vector<Step> vecSteps = fuzz.Done();
        const std::string strAllSteps = DescribeSteps(vecSteps);
        // Reduced: each step left out in turn while the case still fails.
        for (size_t i = 0; i < vecSteps.size() && vecSteps.size() > 1;)
        {
            std::vector<Step> vecFewer = vecSteps;
            vecFewer.erase(vecFewer.begin() + long(i));
            if (!fuzz.RunCase(nSeed, &vecFewer))
                vecSteps = fuzz.Done();
            else
                ++i;
        }
        fuzz.RunCase(nSeed, &vecSteps);
        ADD_FAILURE() << "case " << nCase << ", seed " << nSeed << " (--seed=" << nSeed << " --cases=1), from "
                      << fuzz.OldName() << ":\n"
                      << strAllSteps << strFailure << "reduced:\n"
                      << DescribeSteps(vecSteps) << fuzz.Failure();
        return;
    }
    std::printf("%d cases from seed %u in %.1f s (set-up %.1f s, checks %.1f s)\n", nCases, nFirstSeed,
                (::GetTickCount() - dwStart) / 1000.0, g_dwSetUpTime / 1000.0, g_dwCheckTime / 1000.0);
    for (int i = 0; i <= int(Action::Escape); ++i)
        std::printf("  %-22s %5lu in %6.1f s\n", ActionName(Action(i)), g_arrStepCount[i], g_arrStepTime[i] / 1000.0);
}

// Two parts of the pass, from seeds far apart, run as two CTest tests.
TEST_F(FormulaTypingFuzz, EveryCellHoldsWhatASpreadsheetStoresForTheTypedText)
{
    RunPass(*m_pGrid, g_nSeed, g_nCases);
}

TEST_F(FormulaTypingFuzz, EveryCellHoldsWhatASpreadsheetStoresFromOtherSeeds)
{
    RunPass(*m_pGrid, g_nSeed + 100000, g_nCases);
}

// The pass's arguments, read before the tests run.
class CFuzzArguments : public ::testing::Environment
{
public:
    void SetUp() override
    {
        for (const std::string& str : ::testing::internal::GetArgvs())
        {
            if (str.compare(0, 8, "--cases=") == 0)
                g_nCases = std::atoi(str.c_str() + 8);
            else if (str.compare(0, 7, "--seed=") == 0)
                g_nSeed = unsigned(std::strtoul(str.c_str() + 7, nullptr, 10));
            else if (str == "--verbose")
            {
                g_bVerbose = true;
                std::setvbuf(stdout, nullptr, _IONBF, 0);
            }
        }
    }
};

const ::testing::Environment* const g_pArguments = ::testing::AddGlobalTestEnvironment(new CFuzzArguments);

} // namespace
