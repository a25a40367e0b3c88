// Benchmark of plain text drawing:
//   toolkit_draw_text_bench.exe [calls [case]]
// ExtDrawTextPlain against the platform's DrawTextA in the same run, the same
// text, font and rectangle, into a 32-bit memory DC with the GUI font: one
// single line (DT_SINGLELINE | DT_VCENTER, drawn off-screen as every clipped
// call is), the same line measured (DT_CALCRECT), and a word-broken
// paragraph of about 60 words drawn (DT_WORDBREAK). Prints microseconds per
// call (best of five batches) and the ratio to DrawTextA with the target
// beside it: at most 2 for a single line, drawn or measured, at most 3 for
// the paragraph. One word measured shows what a call costs whatever its
// text. Beside each, the same call through the document of the text (the
// direct path of plain single lines switched off). The program is built for x64 and x86 and says which one runs. With
// a case name, only the cases whose name holds it run (for a profiler).
#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/draw_text.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using bench_clock::Now;

// The paint-manager holder as the program has one: it tells the text
// layer which Windows it runs on (here: Windows 7).
class BenchPmHolder : public CExtPmHolder
{
public:
    BenchPmHolder() { ApplyOsVersion(6, 1, VER_PLATFORM_WIN32_NT); }
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
};

struct Case
{
    const char* pszName;
    const char* pszText;
    RECT rc;
    UINT nFormat;
    double dTarget; // the ratio to DrawTextA to stay within
};

// Microseconds per call of the best batch.
template <typename Draw>
double Measure(int nCalls, Draw fnDraw)
{
    double dBest = 1e9;
    for (int nBatch = 0; nBatch < 5; ++nBatch)
    {
        const double t = Now();
        for (int i = 0; i < nCalls; ++i)
            fnDraw();
        dBest = std::min(dBest, (Now() - t) / nCalls);
    }
    return dBest * 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int nCalls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    BenchPmHolder holder;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 640;
    bmi.bmiHeader.biHeight = -240;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hDC, TRANSPARENT);

    const std::string strParagraph =
        "Pregão 12, sala 3: o leilão reverso do lote 45 foi aberto às 10 horas com o valor de referência de "
        "R$ 1.234,50 por unidade. Os fornecedores têm cinco minutos para apresentar lances menores que o "
        "último lance válido; cada lance precisa ser ao menos 0,5% menor. Quando o prazo acaba sem novos "
        "lances, o leiloeiro dá o lote por arrematado e passa ao próximo item da sala.";
    const Case arrCases[] = {
        {"one line", "Lote 45 arrematado por R$ 1.234,50", {8, 8, 400, 30}, DT_SINGLELINE | DT_VCENTER, 2},
        {"one line, measured", "Lote 45 arrematado por R$ 1.234,50", {8, 8, 400, 30}, DT_SINGLELINE | DT_CALCRECT, 2},
        {"one word, measured", "Lote", {8, 8, 400, 30}, DT_SINGLELINE | DT_CALCRECT, 2},
        {"paragraph, word-broken", strParagraph.c_str(), {8, 8, 360, 230}, DT_WORDBREAK, 3},
    };
#if defined(_WIN64)
    const char* pszTarget = "x64";
#else
    const char* pszTarget = "x86";
#endif
    std::printf("%s, %d calls a batch, best of 5 batches; microseconds per call\n", pszTarget, nCalls);
    for (const Case& c : arrCases)
    {
        if (argc > 2 && std::strstr(c.pszName, argv[2]) == nullptr)
            continue;
        const double dPlatform = Measure(nCalls, [&]() {
            RECT rc = c.rc;
            ::DrawTextA(hDC, c.pszText, -1, &rc, c.nFormat);
        });
        const double dOwn = Measure(nCalls, [&]() {
            RECT rc = c.rc;
            ExtDrawTextPlain(0, hDC, c.pszText, -1, &rc, c.nFormat);
        });
        // The same call through the document of the text (the direct path
        // of plain single lines off): what building, laying out and painting
        // the document costs.
        g_bDirectPlainLines = false;
        const double dDocument = Measure(nCalls, [&]() {
            RECT rc = c.rc;
            ExtDrawTextPlain(0, hDC, c.pszText, -1, &rc, c.nFormat);
        });
        g_bDirectPlainLines = true;
        std::printf("%-24s DrawTextA %8.2f  ExtDrawTextPlain %8.2f  ratio %5.2f (target <= %.0f)  "
                    "through the document %8.2f (%.2f)\n",
                    c.pszName, dPlatform, dOwn, dOwn / dPlatform, c.dTarget, dDocument, dDocument / dPlatform);
    }
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return 0;
}
