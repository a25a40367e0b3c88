// Benchmark of rich-content layout of deeply nested mark-up beside the same
// text laid out flat:
//   toolkit_rich_nesting_bench.exe [rounds] [levels of no-wrap inlines]
// Each document is parsed once and laid out 800 pixels wide in a memory DC
// with the GUI font: 256 levels (or as many as given) of no-wrap inlines
// with a width (<nobr style="width:100px">lorem ipsum dolor ..., and the
// same with <span style="white-space:nowrap;width:100px">), and six levels
// of tables with a width (<table width="100%"> and "50%", one row and cell
// each) around a list of links of about 32 KB and 64 KB. The flat text is
// the same words without the nesting elements. Prints milliseconds (best of
// the rounds), the boxes each layout laid out and the ratio nested / flat
// (target <= 2).
#include "toolkit/text/rich_content_layout.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench_clock::Now;

std::string Repeat(const std::string& str, int nCount)
{
    std::string strAll;
    for (int i = 0; i < nCount; ++i)
        strAll += str;
    return strAll;
}

// A list of links of at least nBytes bytes.
std::string LinkList(size_t nBytes)
{
    std::string str = "<ul>";
    for (int i = 0; str.size() < nBytes; ++i)
        str += "<li><a href=\"#lote-" + std::to_string(i) + "\">Lote " + std::to_string(i) +
               ": proposta de preço do fornecedor, entrega em trinta dias</a></li>\n";
    return str + "</ul>";
}

struct Timing
{
    double dMilliseconds = 1e9;
    unsigned long nBoxes = 0;
};

Timing TimeLayout(HDC hDC, const std::string& strMarkup, int nRounds)
{
    Timing timing;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        CExtRichContentLayout layout;
        layout.ParseMarkup(strMarkup.c_str());
        const unsigned long nBefore = layout.m_nBoxLayouts;
        const double t = Now();
        layout.Layout(hDC, RECT{0, 0, 800, 100000});
        timing.dMilliseconds = std::min(timing.dMilliseconds, (Now() - t) * 1000.0);
        timing.nBoxes = layout.m_nBoxLayouts - nBefore;
    }
    return timing;
}

void Compare(HDC hDC, const char* pszName, const std::string& strNested, const std::string& strFlat, int nRounds)
{
    const Timing flat = TimeLayout(hDC, strFlat, nRounds);
    const Timing nested = TimeLayout(hDC, strNested, nRounds);
    std::printf("%-44s %6u bytes: flat %8.2f ms (%6lu boxes), nested %8.2f ms (%6lu boxes), ratio %.2f (target <= 2)\n",
                pszName, static_cast<unsigned>(strNested.size()), flat.dMilliseconds, flat.nBoxes, nested.dMilliseconds,
                nested.nBoxes, nested.dMilliseconds / flat.dMilliseconds);
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    std::printf("best of %d rounds, 800 px wide\n", nRounds);

    const int nLevels = argc > 2 ? std::atoi(argv[2]) : 256;
    char szName[80];
    std::snprintf(szName, sizeof szName, "%d nested <nobr style=\"width:100px\">", nLevels);
    Compare(hDC, szName,
            Repeat("<nobr style=\"width:100px\">lorem ipsum dolor ", nLevels) + "x" + Repeat("</nobr>", nLevels),
            Repeat("lorem ipsum dolor ", nLevels) + "x", nRounds);
    std::snprintf(szName, sizeof szName, "%d nested <span nowrap, width:100px>", nLevels);
    Compare(hDC, szName,
            Repeat("<span style=\"white-space:nowrap;width:100px\">lorem ipsum dolor ", nLevels) + "x" +
                Repeat("</span>", nLevels),
            Repeat("lorem ipsum dolor ", nLevels) + "x", nRounds);

    const int nTables = CExtRichContentLayout::MAX_TABLE_DEPTH;
    for (size_t nBytes : {size_t(32 * 1024), size_t(64 * 1024)})
    {
        const std::string strList = LinkList(nBytes - 200);
        for (const char* pszWidth : {"100%", "50%"})
        {
            const std::string strOpen = std::string("<table width=\"") + pszWidth + "\"><tr><td>";
            std::snprintf(szName, sizeof szName, "%d nested <table width=\"%s\">, %u KB list", nTables, pszWidth,
                          static_cast<unsigned>(nBytes / 1024));
            Compare(hDC, szName, Repeat(strOpen, nTables) + strList + Repeat("</td></tr></table>", nTables), strList,
                    nRounds);
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::DeleteDC(hDC);
    return 0;
}
