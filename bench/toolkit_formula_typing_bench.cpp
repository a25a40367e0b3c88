// Benchmark of typing into the formula editor, key by key, against the
// formula's length:
//   toolkit_formula_typing_bench.exe [keys]
// In a real spreadsheet window with its editor open, a formula of 100, 1,000
// and 2,000 characters is put in (not timed), the caret at its end, then
// [keys] keys (12 by default: ",B7" four times) are typed one at a time as
// WM_CHAR, each followed by the messages it posted (the tip's update, the
// colouring around the caret), and timed whole. Two shapes: the arguments of
// one call (=SUM(A1,B2,...), whose signature the tip shows) and a chain of
// additions (=A1+B2+...). Printed per length: the median and the worst key,
// with the median of the key's own handling (WM_CHAR sent) and of the
// grid's repaint after it, and beside them what one key's work is made of,
// each timed alone on the same text: the parse of the text, the editor's parse-and-colour step
// (ReparseAndColorize, which also updates the tip) and the tip's update;
// and the same keys in a plain rich edit of the editor's class holding the
// same text (what the control itself costs; each key there right after the
// same key in the editor, so that a load that comes and goes weighs on
// both alike), and the grid painted whole
// with the formula's reference frames.
// Target, per shape: under 16 ms a key at 2,000 characters, and within 1.5x
// the plain rich edit's key in the same run (the control's own key grows
// 10 to 16 times from 100 to 2,000 characters, so no ratio to the key at
// 100 is asked). The ratio judged is the median of each key's time over
// the plain control's same key typed right after it: a machine whose speed
// changes within a run (as a shared one's does, by half and back, for
// seconds at a time) then weighs on both sides of each ratio alike, where
// the ratio of the two medians could take one from each speed; that ratio
// is printed beside it.
#include "bench/bench_clock.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/toolkit_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench_clock::Now;

class CTypingBenchApp : public CWinApp
{
public:
    CTypingBenchApp() : CWinApp("toolkit_formula_typing_bench") {}
};

CTypingBenchApp theTypingBenchApp;

const LONG kColumns = 26, kRows = 200;

// A formula of about nLength characters: the arguments of one call or a
// chain of additions, of references.
std::string MakeFormula(CExtFormulaAlphabet* pAlphabet, bool bCall, int nLength)
{
    std::string strFormula = bCall ? "=SUM(" : "=";
    for (int i = 0; int(strFormula.size()) < nLength - (bCall ? 1 : 0); ++i)
    {
        if (i > 0)
            strFormula += bCall ? "," : "+";
        strFormula += LPCSTR(pAlphabet->FormatCell(i % kColumns, (i / kColumns) % kRows));
    }
    // An open call, as while typing it: the keys go inside it.
    return strFormula;
}

struct BenchState
{
    CExtFormulaGridWnd* pGrid = nullptr;
    HWND hWndRich = nullptr;
    int nKeys = 12;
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

double Median(std::vector<double> vec)
{
    if (vec.empty())
        return 0.0;
    std::sort(vec.begin(), vec.end());
    return vec[vec.size() / 2];
}

void CALLBACK MeasureInEditorTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    const HWND hWndEditor = g_state.pGrid->GetActiveEditorHwnd();
    CExtFormulaInplaceEdit* pEditor = DYNAMIC_DOWNCAST(CExtFormulaInplaceEdit, CWnd::FromHandlePermanent(hWndEditor));
    if (hWndEditor == nullptr || pEditor == nullptr)
    {
        std::printf("the formula editor did not open\n");
        return;
    }
    g_state.bRan = true;
    CExtFormulaDataManager* pManager = g_state.pGrid->GetDataManager();
    CExtFormulaAlphabet* pAlphabet = pManager->GetAlphabet();
    const char szKeys[] = ",B7";
    std::printf("shape   length   key median ms   key worst ms   (the key itself, the grid's repaint)   parse ms"
                "   parse+colour ms   tip ms   RICHEDIT key ms   grid painted ms\n");
    for (const bool bCall : {true, false})
    {
        double dLast = 0.0, dRichLast = 0.0, dPairedLast = 0.0;
        for (const int nLength : {100, 1000, 2000})
        {
            const std::string strFormula = MakeFormula(pAlphabet, bCall, nLength);
            ::SetWindowTextA(hWndEditor, strFormula.c_str());
            PumpPending();
            const int nTextLength = ::GetWindowTextLengthA(hWndEditor);
            ::SendMessage(hWndEditor, EM_SETSEL, WPARAM(nTextLength), LPARAM(nTextLength));
            PumpPending();
            // The same keys in a plain rich edit holding the same text (what
            // the control itself costs), each key there right after the
            // same key in the editor, so that both meet the same load.
            ::SetWindowTextA(g_state.hWndRich, strFormula.c_str());
            ::SendMessage(g_state.hWndRich, EM_SETSEL, WPARAM(nTextLength), LPARAM(nTextLength));
            PumpPending();
            std::vector<double> vecKeys, vecSend, vecGrid, vecRich, vecPaired;
            for (int i = 0; i < g_state.nKeys; ++i)
            {
                const char ch = szKeys[i % 3];
                double t = Now();
                ::SendMessage(hWndEditor, WM_CHAR, WPARAM(BYTE(ch)), 1);
                const double tSent = Now();
                g_state.pGrid->UpdateWindow();
                const double tGrid = Now();
                PumpPending();
                vecKeys.push_back(Now() - t);
                vecSend.push_back(tSent - t);
                vecGrid.push_back(tGrid - tSent);
                t = Now();
                ::SendMessage(g_state.hWndRich, WM_CHAR, WPARAM(BYTE(ch)), 1);
                PumpPending();
                vecRich.push_back(Now() - t);
                vecPaired.push_back(vecKeys.back() / std::max(vecRich.back(), 1e-9));
            }
            // Its parts, each alone on the text as typed.
            const CString strTyped = [&] {
                CString str;
                const int n = ::GetWindowTextLengthA(hWndEditor);
                ::GetWindowTextA(hWndEditor, str.GetBuffer(n + 1), n + 1);
                str.ReleaseBuffer();
                return str;
            }();
            CExtFormulaParser* pParser = pManager->GetParser();
            double dParse = 1e9, dColour = 1e9, dTip = 1e9;
            for (int i = 0; i < 5; ++i)
            {
                double t = Now();
                pParser->SetText(strTyped);
                const bool bParsed = pParser->Parse();
                dParse = std::min(dParse, Now() - t);
                if (bParsed)
                    delete pParser->DetachRoot();
                pParser->SetText(nullptr);
                t = Now();
                pEditor->ReparseAndColorize();
                dColour = std::min(dColour, Now() - t);
                t = Now();
                pEditor->UpdateFunctionTip(false);
                dTip = std::min(dTip, Now() - t);
                PumpPending();
            }
            // The grid painted whole with the formula's frames.
            double dRepaint = 1e9;
            for (int i = 0; i < 3; ++i)
            {
                g_state.pGrid->Invalidate();
                const double t = Now();
                g_state.pGrid->UpdateWindow();
                dRepaint = std::min(dRepaint, Now() - t);
            }
            // Each kind of key alone: the separator, the letter that could
            // begin a name, the digit that makes it a reference.
            if (nLength == 2000)
                for (int k = 0; k < 3; ++k)
                {
                    std::vector<double> vecKindKeys, vecKindSend, vecKindGrid, vecKindRich;
                    for (size_t i = size_t(k); i < vecKeys.size(); i += 3)
                    {
                        vecKindKeys.push_back(vecKeys[i]);
                        vecKindSend.push_back(vecSend[i]);
                        vecKindGrid.push_back(vecGrid[i]);
                        vecKindRich.push_back(vecRich[i]);
                    }
                    std::printf("   key '%c': %.2f ms (the key itself %.2f, the grid's repaint %.2f), plain rich edit "
                                "%.2f ms\n",
                                szKeys[k], Median(vecKindKeys) * 1e3, Median(vecKindSend) * 1e3,
                                Median(vecKindGrid) * 1e3, Median(vecKindRich) * 1e3);
                }
            const double dMedian = Median(vecKeys);
            std::printf("%-6s  %6d  %14.2f  %13.2f  (%8.2f, %8.2f)  %9.3f  %16.2f  %7.2f  %10.2f  %10.2f\n",
                        bCall ? "call" : "chain", nTextLength, dMedian * 1e3,
                        *std::max_element(vecKeys.begin(), vecKeys.end()) * 1e3, Median(vecSend) * 1e3,
                        Median(vecGrid) * 1e3, dParse * 1e3, dColour * 1e3, dTip * 1e3, Median(vecRich) * 1e3,
                        dRepaint * 1e3);
            dLast = dMedian;
            dRichLast = Median(vecRich);
            dPairedLast = Median(vecPaired);
        }
        const double dRatio = dRichLast > 0.0 ? dLast / dRichLast : 0.0;
        std::printf("%s: target under 16 ms a key at 2,000 characters, and within 1.5x the plain rich edit's key in "
                    "the same run: %.2f ms, %.2fx the plain rich edit's same keys (medians %.2fx, the plain rich "
                    "edit's %.2f ms): %s\n",
                    bCall ? "call" : "chain", dLast * 1e3, dPairedLast, dRatio, dRichLast * 1e3,
                    dLast < 0.016 && dPairedLast <= 1.5 ? "met"
                    : dPairedLast <= 1.5                ? "missed (the time; the ratio met)"
                    : dLast < 0.016                     ? "missed (the ratio; the time met)"
                                                        : "missed");
    }
    ::SetWindowTextA(hWndEditor, "");
    ::PostMessage(hWndEditor, WM_KEYDOWN, VK_ESCAPE, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!AfxWinInit(::GetModuleHandle(nullptr), nullptr, ::GetCommandLine(), SW_SHOW))
        return 1;
    InstallToolkitServices();
    g_state.nKeys = argc > 1 ? std::max(3, std::atoi(argv[1])) : 12;
    const HWND hWndHost = ::CreateWindowExA(0, "STATIC", "typing bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720,
                                            480, nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
    CExtFormulaGridWnd grid;
    if (!grid.Create(CWnd::FromHandle(hWndHost), CRect(0, 0, 700, 400), 1, 0, WS_CHILD | WS_VISIBLE) ||
        !grid.InitSpreadsheet(kColumns, kRows))
    {
        std::printf("the spreadsheet window could not be made\n");
        return 1;
    }
    g_state.pGrid = &grid;
    ::LoadLibraryA("riched32.dll");
    g_state.hWndRich = ::CreateWindowExA(0, "RICHEDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 410, 700, 24,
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
        PumpPending();
        ::Sleep(20);
    }
    grid.DestroyWindow();
    ::DestroyWindow(hWndHost);
    return g_state.bRan ? 0 : 1;
}
