// Benchmark of the formula editor's colouring, in a real spreadsheet window
// with its editor open:
//   toolkit_formula_colorize_bench.exe [largest count]
// One set-text of a formula of 100, 1,000 and 10,000 cell references
// (=SUM(A1,B2,C3,...), each reference coloured, upper-cased and framed) into
// the open formula editor, which parses and colours it, beside the same text
// set into a plain EDIT control of the same run (the floor), and into a
// plain rich-edit control of the editor's class (what the control itself
// costs for the text, without any colouring). Best of a few rounds each.
// Targets: the cost per reference at 10,000 within 1.5x of that at 100
// (colouring linear in the formula's length), and 1,000 references under
// 50 ms. The colouring's own share is the editor's time less the plain
// rich edit's. Beside it, one key typed at the end of the formula, in the
// editor (parsed and coloured around the caret) and in the plain rich edit.
#include "bench/bench_clock.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/toolkit_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench_clock::Now;

class CColorizeBenchApp : public CWinApp
{
public:
    CColorizeBenchApp() : CWinApp("toolkit_formula_colorize_bench") {}
};

CColorizeBenchApp theColorizeBenchApp;

const LONG kColumns = 26, kRows = 200;

std::string ReferencesFormula(CExtFormulaAlphabet* pAlphabet, int nReferences)
{
    // The arguments of one call: a chain of 10,000 additions is taller than
    // the parser takes.
    std::string strFormula = "=SUM(";
    for (int i = 0; i < nReferences; ++i)
    {
        if (i > 0)
            strFormula += ",";
        strFormula += LPCSTR(pAlphabet->FormatCell(i % kColumns, (i / kColumns) % kRows));
    }
    return strFormula + ")";
}

struct BenchState
{
    CExtFormulaGridWnd* pGrid = nullptr;
    HWND hWndPlain = nullptr;
    HWND hWndRich = nullptr;
    int nLargest = 10000;
    bool bRan = false;
};
BenchState g_state;

void PumpPending()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Best time of one "," typed at the end of the text (then erased).
double TypeAtEnd(HWND hWnd, int nLength, int nRounds)
{
    ::SendMessage(hWnd, EM_SETSEL, WPARAM(nLength), LPARAM(nLength));
    PumpPending();
    double dBest = 1e9;
    for (int i = 0; i < nRounds; ++i)
    {
        const double t = Now();
        ::SendMessage(hWnd, WM_CHAR, ',', 1);
        dBest = std::min(dBest, Now() - t);
        ::SendMessage(hWnd, WM_CHAR, VK_BACK, 1);
        PumpPending();
    }
    return dBest;
}

void CALLBACK MeasureInEditorTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    const HWND hWndEditor = g_state.pGrid->GetActiveEditorHwnd();
    if (hWndEditor == nullptr)
    {
        std::printf("the formula editor did not open\n");
        return;
    }
    g_state.bRan = true;
    // Room for the longest text in both controls.
    ::SendMessage(hWndEditor, EM_EXLIMITTEXT, 0, 1 << 22);
    ::SendMessage(g_state.hWndPlain, EM_SETLIMITTEXT, 1 << 22, 0);
    ::SendMessage(g_state.hWndRich, EM_EXLIMITTEXT, 0, 1 << 22);
    CExtFormulaAlphabet* pAlphabet = g_state.pGrid->GetDataManager()->GetAlphabet();
    std::printf("references  text bytes   editor ms   EDIT ms   RICHEDIT ms   colouring ms   colouring us/reference"
                "  key editor ms  key RICHEDIT ms\n");
    double dPerReferenceFirst = 0.0, dPerReferenceLast = 0.0, dThousand = 0.0;
    for (int nReferences : {100, 1000, 10000})
    {
        if (nReferences > g_state.nLargest)
            break;
        const std::string strFormula = ReferencesFormula(pAlphabet, nReferences);
        const int nRounds = nReferences <= 1000 ? 5 : 3;
        // The set-text alone, over a plain number of the same length (the
        // reset not counted; the editor, as wide as the text, keeps its size).
        const std::string strReset = "=" + std::string(strFormula.size() - 1, '1');
        double dEditorBest = 1e9;
        for (int i = 0; i < nRounds; ++i)
        {
            ::SetWindowTextA(hWndEditor, strReset.c_str());
            const double t = Now();
            ::SetWindowTextA(hWndEditor, strFormula.c_str());
            dEditorBest = std::min(dEditorBest, Now() - t);
        }
        const int nLength = ::GetWindowTextLengthA(hWndEditor);
        double dPlainBest = 1e9;
        for (int i = 0; i < nRounds; ++i)
        {
            ::SetWindowTextA(g_state.hWndPlain, strReset.c_str());
            const double t = Now();
            ::SetWindowTextA(g_state.hWndPlain, strFormula.c_str());
            dPlainBest = std::min(dPlainBest, Now() - t);
        }
        double dRichBest = 1e9;
        for (int i = 0; i < nRounds; ++i)
        {
            ::SetWindowTextA(g_state.hWndRich, strReset.c_str());
            const double t = Now();
            ::SetWindowTextA(g_state.hWndRich, strFormula.c_str());
            dRichBest = std::min(dRichBest, Now() - t);
        }
        // A key at the end of the formula: the caret put there (the editor
        // colours around it), then one "," typed and taken back, the
        // typing alone counted, in the editor and in the plain rich edit.
        const double dEditorKey = TypeAtEnd(hWndEditor, nLength, nRounds);
        const double dRichKey = TypeAtEnd(g_state.hWndRich, nLength, nRounds);
        const double dColouring = std::max(0.0, dEditorBest - dRichBest);
        const double dPerReference = dColouring * 1e6 / nReferences;
        std::printf("%10d  %10d  %10.2f  %8.3f  %12.2f  %13.2f  %8.2f  %11.2f  %10.2f%s\n", nReferences, nLength,
                    dEditorBest * 1e3, dPlainBest * 1e3, dRichBest * 1e3, dColouring * 1e3, dPerReference,
                    dEditorKey * 1e3, dRichKey * 1e3, nLength == int(strFormula.size()) ? "" : "  (text cut)");
        if (dPerReferenceFirst == 0.0)
            dPerReferenceFirst = dPerReference;
        dPerReferenceLast = dPerReference;
        if (nReferences == 1000)
            dThousand = dColouring * 1e3;
    }
    if (dPerReferenceFirst > 0.0)
        std::printf("colouring per reference, largest / 100: %.2f (target <= 1.5); colouring 1,000 references: %.1f ms "
                    "(target < 50)\n",
                    dPerReferenceLast / dPerReferenceFirst, dThousand);
    ::SetWindowTextA(hWndEditor, "");
    ::PostMessage(hWndEditor, WM_KEYDOWN, VK_ESCAPE, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!AfxWinInit(::GetModuleHandle(nullptr), nullptr, ::GetCommandLine(), SW_SHOW))
        return 1;
    InstallToolkitServices();
    g_state.nLargest = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    const HWND hWndHost = ::CreateWindowExA(0, "STATIC", "colorize bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720,
                                            480, nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
    CExtFormulaGridWnd grid;
    if (!grid.Create(CWnd::FromHandle(hWndHost), CRect(0, 0, 700, 400), 1, 0, WS_CHILD | WS_VISIBLE) ||
        !grid.InitSpreadsheet(kColumns, kRows))
    {
        std::printf("the spreadsheet window could not be made\n");
        return 1;
    }
    g_state.pGrid = &grid;
    g_state.hWndPlain = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 410, 700, 24,
                                          hWndHost, nullptr, ::GetModuleHandle(nullptr), nullptr);
    ::SendMessage(g_state.hWndPlain, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ::LoadLibraryA("riched32.dll");
    g_state.hWndRich = ::CreateWindowExA(0, "RICHEDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 440, 700, 24,
                                         hWndHost, nullptr, ::GetModuleHandle(nullptr), nullptr);
    ::SendMessage(g_state.hWndRich, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ::UpdateWindow(hWndHost);
    grid.SetFocus();
    grid.SetFocusCell(CPoint(0, 0));
    ::SetTimer(nullptr, 0, 100, &MeasureInEditorTimer);
    grid.EditCell(0, 0, 0, 0, true, nullptr);
    // Whatever the editing did, the measurement has run by now.
    for (int i = 0; i < 100 && !g_state.bRan; ++i)
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        ::Sleep(20);
    }
    grid.DestroyWindow();
    ::DestroyWindow(hWndHost);
    return g_state.bRan ? 0 : 1;
}
